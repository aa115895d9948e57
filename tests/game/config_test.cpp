// Local client configuration files: parsing, the bad-entry rule and the two reading branches.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "tests/support/Testing.h"
#include "game/GameConfig.h"

using engine::LogType;
using game::CardEntry;
using game::GameConfig;

namespace {

// Binary mode keeps "\r\n" and byte-order marks exactly as given. The stream closes on return, so
// the text is on disk before a reader is created.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct ConfigTest : ::testing::Test {
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture logs;
    // A reader that has not read anything (its files are absent when it wakes).
    GameConfig* Fresh() {
        // AddComponent wakes the reader, which reads its files right there. A test that has
        // already written card.txt therefore gets it loaded by this call.
        auto* go = engine::GameObject::Create("cfg");
        return go->AddComponent<GameConfig>();
    }
};

}  // namespace

TEST_F(ConfigTest, ServerList) {
    // All three texts must give the same two servers. "b,host2" is dropped for having two fields,
    // line breaks vanish even inside an entry ("host3,\r\n81"), and fields after the third, empty
    // entries and a final ";" do no harm.
    for (const char* text : {"a,host1,80;b,host2;c,host3,81", "a,host1,80;\r\nb,host2;\nc,host3,\r\n81\n", "a,host1,80,x,y;;b,host2;c,host3,81;"}) {
        GameConfig* cfg = Fresh();
        cfg->serverList.clear();
        cfg->_parseFile(text);
        ASSERT_EQ(cfg->serverList.size(), 2u) << text;
        EXPECT_EQ(cfg->serverList[0].name, "a");
        EXPECT_EQ(cfg->serverList[0].ip, "host1");
        EXPECT_EQ(cfg->serverList[0].port, 80);
        EXPECT_EQ(cfg->serverList[1].name, "c");
        EXPECT_EQ(cfg->serverList[1].port, 81);
    }
}

TEST_F(ConfigTest, CardTable) {
    // errors is the number of Error messages that parsing the text must log.
    struct Case {
        const char* text;
        std::vector<CardEntry> cards;
        std::vector<int> groups;
        int errors;
    };
    // In each part the piece after the last ";" is dropped unread. In "1;y;;3;" that leaves 1, y,
    // an empty piece and 3: two groups and two errors, and "4,x,6" in the card part makes the
    // third. An empty text is no error, but cards without a "|" are.
    const Case cases[] = {
        {"1,2,3;4,5,6;|7;8;", {{1, 2, 3}, {4, 5, 6}}, {7, 8}, 0},
        {"1,2,3|7;", {}, {7}, 0},  // the only card piece is the last one
        {"", {}, {}, 0},
        {"1,2,3;\r\n4,5,6;\r\n|\r\n7;\r\n8;\r\n", {{1, 2, 3}, {4, 5, 6}}, {7, 8}, 0},
        {" -1 , +2 ,3 ;|  9 ;x", {{-1, 2, 3}}, {9}, 0},  // white space and signs; the piece after the last ";" is ignored
        // Bad entries: one error each, the entries around them kept.
        {"1,2,3;4,5;6,7,8;|7;", {{1, 2, 3}, {6, 7, 8}}, {7}, 1},
        {"1,2,3;4,x,6;7,8,9;|1;y;;3;", {{1, 2, 3}, {7, 8, 9}}, {1, 3}, 3},
        {"1,2,99999999999;|1;", {}, {1}, 1},
        {"1,2,3;4,5,6;", {{1, 2, 3}, {4, 5, 6}}, {}, 1},  // no group part
    };
    for (const Case& c : cases) {
        GameConfig* cfg = Fresh();
        cfg->cardList.clear();
        cfg->groupList.clear();
        // The capture lasts for the whole test, so without this the errors of earlier cases would
        // be counted again.
        logs.clear();
        cfg->_parseCardFile(c.text, "/data/card.txt");
        EXPECT_EQ(cfg->cardList, c.cards) << c.text;
        EXPECT_EQ(cfg->groupList, c.groups) << c.text;
        auto errors = logs.messages(LogType::Error);
        EXPECT_EQ(static_cast<int>(errors.size()), c.errors) << c.text;
        for (auto& e : errors) EXPECT_NE(e.find("/data/card.txt"), std::string::npos) << e;
    }
    // The wrong field count is reported with the row index.
    GameConfig* cfg = Fresh();
    // Rows count from 0: "4,5" is the second entry and is reported as row 1.
    logs.clear();
    cfg->_parseCardFile("1,2,3;4,5;|7;");
    EXPECT_EQ(logs.count(LogType::Error, "第1行配置错误"), 1);
}

// The parsers never empty the lists, so reading a text again would double its entries. Unlike a
// card, a server needs no closing ";": "a,h,1" alone is taken.
TEST_F(ConfigTest, ParsersAppend) {
    GameConfig* cfg = Fresh();
    cfg->_parseCardFile("1,1,1;|1;");
    cfg->_parseCardFile("2,2,2;|2;");
    cfg->_parseFile("a,h,1");
    cfg->_parseFile("b,h,2");
    EXPECT_EQ(cfg->cardList, (std::vector<CardEntry>{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(cfg->groupList, (std::vector<int>{1, 2}));
    EXPECT_EQ(cfg->serverList.size(), 2u);
}

TEST_F(ConfigTest, ReadsThePackagedFilesWhenItWakes) {
    // The identifier and the files must be in place before Instance() creates the reader, because
    // no frame runs afterwards to pick them up.
    engine::DeviceInfo dev = engine::SystemInfo::info();
    dev.deviceUniqueIdentifier = "device-42";
    engine::SystemInfo::Override(dev);
    // A hex escape swallows every hex digit after it. "main" works because "m" is not one; a name
    // starting with a to f or a digit would need a split literal.
    WriteFile(eng.packaged() + "/netconfig.txt", "\xEF\xBB\xBFmain,10.0.0.1,9000;backup,10.0.0.2,9001");
    WriteFile(eng.packaged() + "/card.txt", "1,2,3;|5;");
    WriteFile(eng.packaged() + "/delayconfig.txt", "whatever");
    GameConfig* cfg = GameConfig::Instance();
    // Plain paths are read at once, inside the creation.
    EXPECT_EQ(cfg->deviceUniqueIdentifier, "device-42");
    ASSERT_EQ(cfg->serverList.size(), 2u);
    EXPECT_EQ(cfg->serverList[0].name, "main");  // byte-order mark dropped
    EXPECT_EQ(cfg->serverList[1].port, 9001);
    EXPECT_EQ(cfg->cardList, (std::vector<CardEntry>{{1, 2, 3}}));
    EXPECT_EQ(cfg->groupList, (std::vector<int>{5}));
    // delayconfig.txt holds no number here, so these values do not come from its text. Loading the
    // server list does not fill ip and port either.
    EXPECT_EQ(cfg->delayTime, 1);
    EXPECT_EQ(cfg->reconnected, 6);
    EXPECT_EQ(cfg->port, 0);
    EXPECT_TRUE(cfg->ip.empty());
    EXPECT_EQ(logs.messages(LogType::Exception).size(), 0u);
}

// The card list is still read although netconfig.txt, reported first, is absent: one failed read
// does not stop the others.
TEST_F(ConfigTest, MissingFileFailsItsOwnRoutineOnly) {
    WriteFile(eng.packaged() + "/card.txt", "1,2,3;|5;");
    GameConfig* cfg = Fresh();
    EXPECT_EQ(cfg->cardList.size(), 1u);
    auto ex = logs.messages(LogType::Exception);
    ASSERT_EQ(ex.size(), 2u);  // netconfig.txt and delayconfig.txt
    EXPECT_NE(ex[0].find("netconfig.txt"), std::string::npos);
    EXPECT_NE(ex[1].find("delayconfig.txt"), std::string::npos);
}

TEST_F(ConfigTest, AddressesGoThroughTheWebRequest) {
    WriteFile(eng.packaged() + "/card.txt", "4,5,6;|7;");
    GameConfig* cfg = Fresh();
    // Waking has already read card.txt through its plain path. Emptying the lists makes sure that
    // the entries checked below came from the web request.
    cfg->cardList.clear();
    cfg->groupList.clear();
    // The callbacks hold this by reference and run in later frames, so it must outlive both
    // coroutines.
    std::vector<std::string> got;
    cfg->StartCoroutine(cfg->_loadLocalClientConfig("file://" + eng.packaged() + "/card.txt", [&](const std::string& t) {
        got.push_back(t);
        cfg->_parseCardFile(t);
    }));
    cfg->StartCoroutine(cfg->_loadLocalClientConfig("file://" + eng.packaged() + "/absent.txt", [&](const std::string& t) { got.push_back("absent"); }));
    EXPECT_TRUE(got.empty());  // not at once
    eng.Frames(3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "4,5,6;|7;");
    EXPECT_EQ(cfg->cardList, (std::vector<CardEntry>{{4, 5, 6}}));
    // A failed request is logged as an ordinary message and its callback is never called, so
    // "absent" does not reach got.
    auto info = logs.messages(LogType::Log);
    int failed = 0;
    for (auto& m : info) failed += m.rfind("[Load 'netconfig.txt' error,error message:", 0) == 0;
    EXPECT_EQ(failed, 1);
}
