#include "online/CountryCode.h"

#include <tinyxml2.h>

#include "localization/SystemLanguage.h"

#include <cstdio>
#include <cstring>

namespace zs::online {

// One table serves the language choice and the leaderboard: it lives with the languages.
std::string ToCountryCode(std::string_view language) { return Localization::CountryCodeOfLanguage(language); }

std::string GeocodeUrl(const std::string& endpoint, double latitude, double longitude) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "?latlng=%.6f,%.6f&sensor=true", latitude, longitude);
    return endpoint + buf;
}

namespace {
const char* ChildText(const tinyxml2::XMLElement* e, const char* name) {
    const tinyxml2::XMLElement* c = e ? e->FirstChildElement(name) : nullptr;
    return c && c->GetText() ? c->GetText() : "";
}
bool TwoCapitals(const char* s) {
    return std::strlen(s) == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}
} // namespace

std::optional<std::string> CountryFromGeocodeXml(std::string_view xml) {
    // The reply is data, never a document with declarations of its own: a DTD could pull in
    // entities or outside files, so any "<!" (other than a comment or CDATA) is refused.
    for (size_t at = xml.find("<!"); at != std::string_view::npos; at = xml.find("<!", at + 2)) {
        std::string_view rest = xml.substr(at);
        if (rest.substr(0, 4) != "<!--" && rest.substr(0, 9) != "<![CDATA[") return std::nullopt;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(ChildText(root, "status"), "OK") != 0) return std::nullopt;
    const tinyxml2::XMLElement* result = root->FirstChildElement("result");
    if (!result) return std::nullopt;
    for (const auto* comp = result->FirstChildElement("address_component"); comp;
         comp = comp->NextSiblingElement("address_component")) {
        for (const auto* type = comp->FirstChildElement("type"); type; type = type->NextSiblingElement("type")) {
            if (!type->GetText() || std::strcmp(type->GetText(), "country") != 0) continue;
            const char* code = ChildText(comp, "short_name");
            if (TwoCapitals(code)) return std::string(code);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace zs::online
