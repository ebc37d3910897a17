// SPDX-License-Identifier: MIT
#include "MainSettings.h"

#include "platform/SecretBox.h"

namespace kalvor {
namespace {

// Gives the stored value as a bool, or `fallback` when the stored text does not convert; intOf
// follows the same pattern for integers.
bool boolOf(const TConfig& c, const char* key, bool fallback) {
    return c.get(key).toBool().value_or(fallback);
}
int intOf(const TConfig& c, const char* key, int fallback) {
    return c.get(key).toInt().value_or(fallback);
}
// There is no fallback parameter: text that does not convert reads as 0.0, which restoreView takes
// as "no saved view".
double numberOf(const TConfig& c, const char* key) {
    return c.get(key).toNumber().value_or(0.0);
}
// Returns the stored text as it is, with no fallback and no conversion.
std::string textOf(const TConfig& c, const char* key) {
    return c.get(key).toText();
}

} // namespace

// UPDATE_PROXY starts at 2 here, while readStartSettings falls back to 0 for text that does not
// convert. The two zoom keys are stored as currency values and are read back through toNumber.
void putDefaults(TConfig& c) {
    c.append("SCROLL_INVERT", ConfigValue::boolean(false));
    c.append("SCROLL_SKIP", ConfigValue::integer(5));
    c.append("MOUSE_ZOOM", ConfigValue::currency(1.2));
    c.append("KEYBOARD_ZOOM", ConfigValue::currency(1.5));
    c.append("START_COUNT", ConfigValue::integer(0));
    c.append("3DVIEW_USE", ConfigValue::boolean(true));
    c.append("AA", ConfigValue::integer(0));
    c.append("TRAY_ICON", ConfigValue::boolean(false));
    c.append("DETAIL_LEVEL", ConfigValue::integer(4));
    c.append("SHOW_NUMBERS", ConfigValue::boolean(true));
    c.append("UPDATE_AUTO", ConfigValue::boolean(false));
    c.append("UPDATE_PROXY", ConfigValue::integer(2));
}

MainSettings readStartSettings(TConfig& c, const SecretBox& secrets) {
    MainSettings s;
    s.startCount = intOf(c, "START_COUNT", 0);
    // Without a "Theme" key the struct's default name stays; a key that is present but empty gives
    // an empty theme.
    s.theme = c.contains("Theme") ? textOf(c, "Theme") : s.theme;
    int proxy = intOf(c, "UPDATE_PROXY", 0);
    // Anything outside 1..3 becomes 0, so a stored 7 reads as 0. writeEndSettings then skips the
    // key, and the 7 stays in the store.
    s.updateProxy = proxy >= 1 && proxy <= 3 ? proxy : 0;
    s.updateAuto = boolOf(c, "UPDATE_AUTO", false);
    s.proxyHost = textOf(c, "Update.ProxyHost");
    s.proxyPort = textOf(c, "Update.ProxyPort");
    s.proxyLogin = textOf(c, "Update.ProxyLogin");
    s.proxyAuth = boolOf(c, "Update.ProxyAuth", false);
    const std::string stored = textOf(c, "Update.ProxyPassword");
    // A sealed password that cannot be opened becomes empty rather than being kept in its sealed
    // form.
    if (SecretBox::isSealed(stored)) {
        auto opened = secrets.open(stored);
        s.proxyPassword = opened ? *opened : std::string();
    } else {
        s.proxyPassword = stored; // accepted once, sealed at the next save
    }

    s.view3d = boolOf(c, "3DVIEW_USE", true);
    s.antiAliasing = intOf(c, "AA", 0);
    s.showNumbers = boolOf(c, "SHOW_NUMBERS", true);
    // Each stored text is replaced with the value just parsed, so unparsable "AA" text becomes the
    // integer 0.
    c.set("3DVIEW_USE", ConfigValue::boolean(s.view3d));
    c.set("AA", ConfigValue::integer(s.antiAliasing));
    c.set("SHOW_NUMBERS", ConfigValue::boolean(s.showNumbers));

    // Missing or unparsable positions read as 0, which keeps restoreView false.
    s.xWind = numberOf(c, "CityMap.XWind");
    s.yWind = numberOf(c, "CityMap.YWind");
    s.scale = numberOf(c, "CityMap.Scale");
    s.rubricsStyle = intOf(c, "Rubrics.Style", 0);

    s.scrollInvert = boolOf(c, "SCROLL_INVERT", false);
    s.scrollSkip = intOf(c, "SCROLL_SKIP", 5);
    s.trayIcon = boolOf(c, "TRAY_ICON", false);
    s.detailLevel = intOf(c, "DETAIL_LEVEL", 4);
    // The count is raised after reading, so a stored 3 becomes 4; writeEndSettings sets that value
    // back at the end of the run.
    s.startCount += 1;
    return s;
}

std::string writeEndSettings(TConfig& c, const MainSettings& s, const SecretBox& secrets) {
    // Keys that putDefaults creates are changed with set; keys it never creates are added with
    // append.
    c.set("START_COUNT", ConfigValue::integer(s.startCount));
    c.set("TRAY_ICON", ConfigValue::boolean(s.trayIcon));
    c.append("CityMap.XWind", ConfigValue::number(s.xWind));
    c.append("CityMap.YWind", ConfigValue::number(s.yWind));
    c.append("CityMap.Scale", ConfigValue::number(s.scale));
    c.append("Theme", ConfigValue::text(s.theme));
    c.append("Rubrics.Style", ConfigValue::integer(s.rubricsStyle));
    c.set("UPDATE_AUTO", ConfigValue::boolean(s.updateAuto));
    // A value outside 1..3 leaves whatever the store already holds.
    if (s.updateProxy >= 1 && s.updateProxy <= 3)
        c.set("UPDATE_PROXY", ConfigValue::integer(s.updateProxy));
    c.append("Update.ProxyHost", ConfigValue::text(s.proxyHost));
    c.append("Update.ProxyPort", ConfigValue::text(s.proxyPort));
    c.append("Update.ProxyAuth", ConfigValue::boolean(s.proxyAuth));
    c.append("Update.ProxyLogin", ConfigValue::text(s.proxyLogin));
    std::string problem;
    std::string sealed;
    // An empty password skips sealing and is appended as empty text.
    if (!s.proxyPassword.empty()) {
        auto r = secrets.seal(s.proxyPassword);
        if (r)
            sealed = *r;
        else
            problem = "the proxy password was not saved: " + r.error().message;
    }
    // After a failed seal `sealed` is still empty, so the key gets empty text and `problem`
    // carries the reason.
    c.append("Update.ProxyPassword", ConfigValue::text(sealed));
    return problem;
}

// `multiplies` only picks the fallback for unreadable text: true gives 1.2, false gives 1.5.
double mouseZoomFactor(const TConfig& c, bool multiplies) {
    return c.get("MOUSE_ZOOM").toNumber().value_or(multiplies ? 1.2 : 1.5);
}

double keyboardZoomFactor(const TConfig& c) {
    return c.get("KEYBOARD_ZOOM").toNumber().value_or(1.5);
}

} // namespace kalvor
