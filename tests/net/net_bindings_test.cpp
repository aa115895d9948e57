// The sockets and HTTP members as scripts see them.
#include <gtest/gtest.h>

#include "tests/support/LuaTest.h"

#include "tests/support/Testing.h"
#include "net/NetworkManager.h"
#include "binding/LuaEnv.h"
#include "binding/LuaRegistry.h"
#include "tests/net/KcpTestServer.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/LocalHttpServer.h"

namespace {

class NetBindings : public glyph_test::LuaTest {
protected:

    // Runs step (Lua text) once per frame until the Lua expression cond is true.
    bool PumpLua(const std::string& step, const std::string& cond, int ms = 5000) {
        return net_test::PumpUntil(
            [&] {
                eng.Frames(1);
                env->DoString(step);
            },
            [&] {
                env->DoString("__done = (" + cond + ") and true or false");
                return env->GetGlobal<bool>("__done");
            },
            ms);
    }
};

}  // namespace

TEST_F(NetBindings, StreamBuffersAndThePool) {
    env->DoString(R"(
        local b = CS.CustomDataStruct.StreamBuffer(8, true, true)
        b.binaryWriter:Write("abc")
        pos = b:Position()
        slice = b:ToArray(1, 2)
        size = b.size
        b:ResetStream()
        first = b.binaryReader:ReadByte()
        local ro = CS.CustomDataStruct.StreamBufferPool.GetStream(4, false, true)
        ok, err = pcall(function() return ro.binaryWriter end)
        copy = CS.CustomDataStruct.StreamBufferPool.DeepCopy("xyz")
        okPool, errPool = pcall(CS.CustomDataStruct.StreamBufferPool.GetBuffer, 0)
        err = tostring(err); errPool = tostring(errPool)
    )");
    EXPECT_EQ(env->GetGlobal<int>("pos"), 3);
    EXPECT_EQ(env->GetGlobal<std::string>("slice"), "bc");
    EXPECT_EQ(env->GetGlobal<int>("size"), 8);
    EXPECT_EQ(env->GetGlobal<int>("first"), 'a');
    EXPECT_FALSE(env->GetGlobal<bool>("ok"));
    EXPECT_NE(env->GetGlobal<std::string>("err").find("The stream buffer can not write!"), std::string::npos);
    EXPECT_EQ(env->GetGlobal<std::string>("copy"), "xyz");
    EXPECT_NE(env->GetGlobal<std::string>("errPool").find("expectedSize must > 0!"), std::string::npos);
    EXPECT_NE(Fails("CS.CustomDataStruct.StreamBufferPool.getBuffer(1)").find("no static member 'getBuffer'"),
              std::string::npos);
}

TEST_F(NetBindings, StreamReaderAndWriterHeldByAScriptReadAsDisposedOnceTheBufferIs) {
    env->DoString(R"(
        local sb = CS.CustomDataStruct.StreamBuffer(8, true, true)
        ms, r, w = sb.memStream, sb.binaryReader, sb.binaryWriter
        sb:Dispose()
        sb = nil
        collectgarbage() collectgarbage()
        results = {}
        for _, f in ipairs({function() return ms.Position end, function() return r:ReadByte() end,
                            function() w:Write("x") end}) do
            local ok, err = pcall(f)
            results[#results + 1] = tostring(ok) .. ":" .. tostring(err)
        end
        -- Gone without Dispose: the same.
        local gone = CS.CustomDataStruct.StreamBuffer(4, true, true)
        r2 = gone.binaryReader
        gone = nil
        collectgarbage() collectgarbage()
        ok2, err2 = pcall(function() return r2:ReadByte() end)
        err2 = tostring(err2)
    )");
    auto results = env->GetGlobal<std::vector<std::string>>("results");
    ASSERT_EQ(results.size(), 3u);
    for (const auto& r : results) EXPECT_NE(r.find("false:"), std::string::npos) << r;
    for (const auto& r : results) EXPECT_NE(r.find("closed"), std::string::npos) << r;
    EXPECT_FALSE(env->GetGlobal<bool>("ok2"));
    EXPECT_NE(env->GetGlobal<std::string>("err2").find("closed"), std::string::npos);
}

TEST_F(NetBindings, TcpClientFromLua) {
    net_test::LoopbackTcpServer srv;
    env->SetGlobal("port", srv.port());
    env->DoString(R"(
        events = {}
        bodies = {}
        c = CS.Networks.TcpNetwork()
        c.OnConnect = function(sender, code, msg) events[#events + 1] = code .. ":" .. msg; same = (sender == c) end
        c.OnClosed = function(sender, code, msg) events[#events + 1] = code .. ":" .. msg end
        c.ReceivePkgHandle = function(body) bodies[#bodies + 1] = body end
        c:SetHostPort("127.0.0.1", port)
        c:Connect()
    )");
    int peer = srv.Accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(PumpLua("c:UpdateNetwork()", "c:IsConnect() and #events == 1"));
    env->DoString("e1 = events[1]");
    EXPECT_EQ(env->GetGlobal<std::string>("e1"), "0:Connect successfully");
    EXPECT_TRUE(env->GetGlobal<bool>("same")) << "the sender is the client";
    net_test::LoopbackTcpServer::Send(peer, net_test::B({0, 2, 'h', 'i'}));
    ASSERT_TRUE(PumpLua("c:UpdateNetwork()", "#bodies == 1"));
    env->DoString("b1 = bodies[1]; c:SendMessage('\\0\\2up')");
    EXPECT_EQ(env->GetGlobal<std::string>("b1"), "hi");
    EXPECT_EQ(net_test::Str(net_test::LoopbackTcpServer::Read(peer, 4)), std::string("\0\2up", 4));
    env->DoString("c:Close()");
    ASSERT_TRUE(PumpLua("c:UpdateNetwork()", "#events == 3"));
    env->DoString("e3 = events[3]");
    EXPECT_EQ(env->GetGlobal<std::string>("e3"), "-5:Disconnected!");
}

TEST_F(NetBindings, KcpClientFromLua) {
    kcp_test::KcpTestServer srv;
    env->SetGlobal("port", srv.port());
    env->DoString(R"(
        k = CS.Networks.KcpNetwork()
        connected = 0
        k.OnConnect = function(sender, code, msg) connected = connected + 1 end
        k.KcpReceiveHeartHandle = function(sys, id, value) heart = value end
        k.KcpReceivePkgHandle = function(len, sys, id, clock, bytes) got = bytes end
        k:SetHostPort("127.0.0.1", port)
        k:Connect()
        k:SentHeart()
        k:SendMessage(1, 2, "abc")
    )");
    ASSERT_TRUE(PumpLua("k:UpdateNetwork()", "connected > 0 and heart ~= nil"));
    EXPECT_EQ(env->GetGlobal<int64_t>("heart"), 0x0102030405060708ll);
    ASSERT_TRUE(net_test::PumpUntil([] {}, [&] { return srv.received().size() >= 2; }));
    EXPECT_EQ(srv.received()[1].raw, net_test::B({13, 0, 0, 0, 9, 0, 2, 0, 1, 0, 'a', 'b', 'c'}));
    srv.SendDown(kcp_test::Downward({kcp_test::Packet(4, 5, 6, {'o', 'k'})}));
    ASSERT_TRUE(PumpLua("k:UpdateNetwork()", "got ~= nil"));
    EXPECT_EQ(env->GetGlobal<std::string>("got"), "ok");
    env->DoString("k:Close(); k:SentHeart()");
}

// The engine's output (SendFromKCP) sends raw datagrams on the client's socket: no script reaches it,
// neither as a member of the bound class nor through a delegate made by name.
TEST_F(NetBindings, KcpEngineOutputIsNotReachableFromScripts) {
    const auto* kcp = lua::Registry::Get().FindByName("Networks.KcpNetwork");
    ASSERT_NE(kcp, nullptr);
    for (auto* members : {&kcp->methods, &kcp->statics, &kcp->getters, &kcp->setters, &kcp->staticGetters, &kcp->staticSetters})
        EXPECT_EQ(members->count("SendFromKCP"), 0u);
    EXPECT_EQ(kcp->rawMethods.count("SendFromKCP") + kcp->rawStatics.count("SendFromKCP"), 0u);

    env->DoString("k = CS.Networks.KcpNetwork()");
    for (const char* code : {
             "return k.SendFromKCP",
             "k:SendFromKCP('x', 1, nil)",
             "return CS.Networks.KcpNetwork.SendFromKCP",
             "XLuaHelper = CS.XLuaHelper; XLuaHelper.CreateActionDelegate(k, 'SendFromKCP', "
             "{typeof(CS.System.Array), typeof(CS.System.Int32), typeof(CS.System.Object)})",
             "CS.XLuaHelper.CreateActionDelegate(typeof(CS.Networks.KcpNetwork), 'SendFromKCP', {})",
         }) {
        SCOPED_TRACE(code);
        EXPECT_NE(Fails(code).find("SendFromKCP"), std::string::npos);
    }
    env->DoString("k = nil");
}

TEST_F(NetBindings, HttpAndReachabilityFromLua) {
    glyph_test::LocalHttpServer srv;
    srv.server().Get("/g", [](const httplib::Request&, httplib::Response& res) { res.set_content("got", "text/plain"); });
    srv.server().Post("/p", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    srv.Start();
    env->SetGlobal("base", srv.url(""));
    env->DoString(R"(
        local http = CS.SimpleHttp.newInstance
        http:HttpGet(base .. "/g", function(ok, text) getOk = ok; getText = text end)
        CS.SimpleHttp.HttpPostJson(base .. "/p", {["Content-Type"] = "application/json"}, '{"a":1}',
            function(req) postText = req.text; postCode = req.responseCode end)
    )");
    ASSERT_TRUE(PumpLua("", "getText ~= nil and postText ~= nil"));
    EXPECT_TRUE(env->GetGlobal<bool>("getOk"));
    EXPECT_EQ(env->GetGlobal<std::string>("getText"), "got");
    EXPECT_EQ(env->GetGlobal<std::string>("postText"), "application/json|{\"a\":1}");
    EXPECT_EQ(env->GetGlobal<int>("postCode"), 200);

    std::string saved = NetworkManager::reachabilityHost;
    NetworkManager::reachabilityHost = "localhost";
    env->DoString("reach = CS.NetworkManager.Instance:IsInternetAvailable()");
    EXPECT_TRUE(env->GetGlobal<bool>("reach"));
    NetworkManager::reachabilityHost = saved;
}
