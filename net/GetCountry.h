#pragma once
// Asks an IP geolocation service once, when the component starts, for the device's location.
#include <memory>
#include <string>

#include "engine/GameObject.h"

struct CountryInfo {
    std::string status;
    std::string country;
    std::string countryCode;
    std::string region;
    std::string regionName;
    std::string city;
    std::string zip;
    float lat = 0;
    float lon = 0;
    std::string timezone;
    std::string isp;
    std::string org;
    std::string as;
    std::string query;

    // Fields by name from a JSON object; missing keys stay empty or 0, unknown keys are ignored.
    // A malformed text or a value of the wrong kind raises.
    static CountryInfo FromJson(const std::string& text);
};

class GetCountry : public engine::MonoBehaviour {
    GLYPH_OBJECT(GetCountry, engine::MonoBehaviour)
public:
    // The service address; defaults to the build setting GLYPH_COUNTRY_SERVICE_URL.
    std::string IpUri;
    // The parsed reply, absent until it arrives.
    std::shared_ptr<CountryInfo> mCountryInfo;

    GetCountry();

protected:
    void Start() override;

private:
    engine::Routine GetRequest(std::string uri);
};
