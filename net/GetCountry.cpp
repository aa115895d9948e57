#include "net/GetCountry.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BuildSettings.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

CountryInfo CountryInfo::FromJson(const std::string& text) {
    auto j = nlohmann::json::parse(text);
    CountryInfo c;
    auto str = [&](const char* key, std::string& out) {
        if (j.contains(key) && !j[key].is_null()) out = j[key].get<std::string>();
    };
    auto num = [&](const char* key, float& out) {
        if (!j.contains(key) || j[key].is_null()) return;
        // Beyond float's range the reply is refused like a malformed one (no undefined conversion).
        const double v = j[key].get<double>();
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) throw std::out_of_range(std::string(key) + " is out of range");
        out = static_cast<float>(v);
    };
    str("status", c.status);
    str("country", c.country);
    str("countryCode", c.countryCode);
    str("region", c.region);
    str("regionName", c.regionName);
    str("city", c.city);
    str("zip", c.zip);
    num("lat", c.lat);
    num("lon", c.lon);
    str("timezone", c.timezone);
    str("isp", c.isp);
    str("org", c.org);
    str("as", c.as);
    str("query", c.query);
    return c;
}

GetCountry::GetCountry() : IpUri(build_settings::kCountryServiceUrl) {}

void GetCountry::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    StartCoroutine(GetRequest(IpUri));
}

engine::Routine GetCountry::GetRequest(std::string uri) {
    auto request = engine::WebRequest::Get(uri);
    request->Send();
    {
        engine::WaitUntil done{[request] { return request->isDone(); }};
        co_await std::move(done);
    }
    std::string page = uri.substr(uri.rfind('/') + 1);
    switch (request->result()) {
        case engine::WebRequest::Result::Success:
            engine::Debug::Log(page + ":\nReceived: " + request->text());
            mCountryInfo = std::make_shared<CountryInfo>(CountryInfo::FromJson(request->text()));
            break;
        case engine::WebRequest::Result::ProtocolError:
            engine::Debug::LogError(page + ": HTTP Error: " + request->error());
            break;
        default:
            engine::Debug::LogError(page + ": Error: " + request->error());
            break;
    }
}
