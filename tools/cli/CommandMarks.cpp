// SPDX-License-Identifier: MIT
// kalvor-cli marks: the user's marks file (docs/marks-file.md).
//   marks list FILE [--json]
//   marks add FILE --center X,Y --scale S [--rotation R] [--width W --height H] --title T
//             [--view-png OUT.png] [--json] [--edition DIR]
// list prints the marks in the strip's order; exit 0 when the file is whole (a missing file
// holds no marks), 1 when it is damaged (the marks before the damage are listed), 2 on a usage
// error. add draws the view of the edition's map as the main window does (640 × 480 pixels
// unless given), makes the mark with its thumbnail, reads FILE, puts the mark on top and
// saves as the program does; exit 0 when saved, 1 when not. Texts are UTF-8; numbers are
// printed so that they read back to the same 32-bit float.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "citymap/CityMapSetup.h"
#include "mapengine/render/MapView.h"
#include "marks/MapViewLink.h"
#include "marks/MarksFile.h"
#include "marks/MarksModel.h"
#include "marks/NewMark.h"
#include "marks/Thumbnail.h"
#include "platform/Cp1251.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <iostream>

namespace kalvor::cli {
namespace {

// The same text is the command's registered help and the usage printed after every usage error.
constexpr const char* kUsage =
    "marks list FILE [--json]\n"
    "       marks add FILE --center X,Y --scale S [--rotation R] [--width W --height H]\n"
    "             --title T [--view-png OUT.png] [--json] [--edition DIR]\n"
    "  lists a marks file, or adds a mark of a view of the map to it as the program does";

// Exit code 2 marks a usage error. parseAdd's messages and unknown sub-commands also end here.
int usage(const std::string& message) {
    std::cerr << "marks: " << message << "\nusage: " << kUsage << "\n";
    return 2;
}

// The shortest text that reads back to the same float; null (JSON) for NaN and infinities.
std::string number(float v, bool json) {
    if (!std::isfinite(v)) return json ? "null" : (std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf");
    char buf[32];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // float, e.g. 0.1f gives "0.1", not "0.100000001". 32 bytes hold any float written this way.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}

// The picture is decoded only to report its width and height. "bytes" is the stored size. A
// picture that is empty or fails to decode becomes null.
std::string markJson(const marks::TMarkRecord& m) {
    const QImage picture = marks::DecodePicture(m.Picture);
    std::string out = "{\"x\": " + number(m.View.X, true) + ", \"y\": " + number(m.View.Y, true) +
                      ", \"scale\": " + number(m.View.Scale, true) +
                      ", \"rotation\": " + number(m.View.Rotation, true) +
                      ", \"title\": " + jsonString(u8(m.Title)) +
                      ", \"info1\": " + jsonString(u8(m.Info1)) +
                      ", \"info2\": " + jsonString(u8(m.Info2)) + ", \"picture\": ";
    if (picture.isNull())
        out += "null";
    else
        out += "{\"width\": " + std::to_string(picture.width()) +
               ", \"height\": " + std::to_string(picture.height()) +
               ", \"bytes\": " + std::to_string(m.Picture.size()) + "}";
    return out + "}";
}

// The text form, unlike the JSON, tells an empty picture apart from stored bytes that do not
// decode.
std::string markText(const marks::TMarkRecord& m) {
    const QImage picture = marks::DecodePicture(m.Picture);
    std::string out = "\"" + u8(m.Title) + "\": origin " + number(m.View.X, false) + "," +
                      number(m.View.Y, false) + ", scale " + number(m.View.Scale, false) +
                      ", rotation " + number(m.View.Rotation, false) + "; " + u8(m.Info1) + "; " +
                      u8(m.Info2) + "; ";
    if (picture.isNull())
        out += m.Picture.empty() ? "no picture" : "a picture that does not decode";
    else
        out += "picture " + std::to_string(picture.width()) + "x" +
               std::to_string(picture.height()) + " (" + std::to_string(m.Picture.size()) +
               " bytes)";
    return out;
}

std::string jsonOrNull(const std::optional<std::string>& utf8) {
    return utf8 ? jsonString(*utf8) : "null";
}

// positional also returns the sub-command, so files[0] is "list" and files[1] is FILE. Any other
// count is a usage error.
int runList(const std::vector<std::string>& args) {
    const auto files = positional(args, {});
    if (files.size() != 2) return usage("list takes one FILE");
    auto app = makeGuiApplication(); // image decoders
    const std::filesystem::path file = files[1];
    const auto read = marks::ReadMarksFile(file);
    marks::TMarksRead content;
    std::optional<std::string> error;
    // There are two ways to fail. When the read fails outright, the content stays default and only
    // the message is kept. When it succeeds with Damage set, the marks before the damage are still
    // listed. Both lead to exit 1.
    if (read) {
        content = read->Content;
        error = content.Damage;
    } else {
        error = read.error().message;
    }
    if (hasFlag(args, "--json")) {
        std::cout << "{\"count\": " << content.Count << ", \"marks\": [";
        for (std::size_t i = 0; i < content.Marks.size(); ++i)
            std::cout << (i ? ",\n  " : "\n  ") << markJson(content.Marks[i]);
        // In JSON each mark takes its own line. The closing bracket goes on a new line only when
        // at least one mark was printed.
        std::cout << (content.Marks.empty() ? "" : "\n") << "], \"error\": " << jsonOrNull(error)
                  << "}\n";
    } else {
        std::cout << file.string() << ": " << content.Count << " marks stored\n";
        for (std::size_t i = 0; i < content.Marks.size(); ++i)
            std::cout << i + 1 << ". " << markText(content.Marks[i]) << "\n";
        if (error) std::cout << "error: " << *error << "\n";
    }
    return error ? 1 : 0;
}

// Centre and rotation are floats, matching the 32-bit values a mark stores. Width and height
// default to 640 by 480 pixels.
struct AddRequest {
    std::filesystem::path file;
    float cx = 0, cy = 0, rotation = 0;
    double scale = 0;
    int width = 640, height = 480;
    std::string title; // CP1251
    std::string viewPng;
};

// Stops at the first bad option. It sets why and returns nullopt through the comma operator.
// withValue tells positional which options take the next argument, so their values are not taken
// for FILE.
std::optional<AddRequest> parseAdd(const std::vector<std::string>& args, std::string& why) {
    const std::vector<std::string> withValue = {"--center", "--scale", "--rotation", "--width",
                                                "--height", "--title", "--view-png", "--edition"};
    const auto files = positional(args, withValue);
    AddRequest r;
    if (files.size() != 2) return why = "add takes one FILE", std::nullopt;
    r.file = files[1];
    const std::string center = optionValue(args, "--center");
    const auto comma = center.find(',');
    const auto x = parseNumber(center.substr(0, comma));
    const auto y =
        comma == std::string::npos ? std::nullopt : parseNumber(center.substr(comma + 1));
    if (!x || !y) return why = "--center must be X,Y in world units", std::nullopt;
    const auto scale = parseNumber(optionValue(args, "--scale"));
    if (!scale || *scale <= 0) return why = "--scale must be a positive number", std::nullopt;
    const std::string rotationText = optionValue(args, "--rotation");
    const auto rotation =
        rotationText.empty() ? std::optional<double>(0) : parseNumber(rotationText);
    if (!rotation) return why = "--rotation must be a number of degrees", std::nullopt;
    // Width and height are checked separately, so giving only one keeps the other's default. Each
    // must be a whole number from 1 to 16384: "800" passes, "800.5" and "0" fail.
    for (auto [option, target] :
         {std::pair{"--width", &r.width}, std::pair{"--height", &r.height}}) {
        const std::string text = optionValue(args, option);
        if (text.empty()) continue;
        const auto v = parseNumber(text);
        if (!v || *v < 1 || *v > 16384 || *v != std::floor(*v))
            return why = std::string(option) + " must be whole pixels from 1 to 16384",
                   std::nullopt;
        *target = static_cast<int>(*v);
    }
    const QString title = QString::fromStdString(optionValue(args, "--title"));
    if (!hasFlag(args, "--title") && optionValue(args, "--title").empty())
        return why = "--title is required", std::nullopt;
    // The 24-character limit counts QString units, before the conversion to CP1251.
    if (title.size() > 24) return why = "--title may have at most 24 characters", std::nullopt;
    r.title = cp1251::fromQString(title);
    // The title is converted to CP1251 and back. Any difference means a character was lost, so the
    // title is rejected rather than saved changed.
    if (cp1251::toQString(r.title) != title)
        return why = "--title has characters that code page 1251 lacks", std::nullopt;
    r.cx = static_cast<float>(*x);
    r.cy = static_cast<float>(*y);
    r.scale = *scale;
    r.rotation = marks::NormalisedRotation(static_cast<float>(*rotation));
    r.viewPng = optionValue(args, "--view-png");
    return r;
}

// The order is: parse, load the map, set the view, capture it, optionally write the PNG, then read
// the marks file, add the mark and save. Every failure before the save reports no mark and a count
// of 0 through report, which returns 1 on any error and 0 otherwise.
int runAdd(const std::vector<std::string>& args) {
    std::string why;
    const auto request = parseAdd(args, why);
    if (!request) return usage(why);
    const AddRequest& r = *request;
    const bool json = hasFlag(args, "--json");
    auto report = [&](const std::optional<marks::TMarkRecord>& added, int count,
                      const std::optional<std::filesystem::path>& kept,
                      const std::optional<std::string>& error) {
        const std::optional<std::string> keptText =
            kept ? std::optional<std::string>(kept->string()) : std::nullopt;
        if (json) {
            std::cout << "{\"added\": " << (added ? markJson(*added) : "null")
                      << ", \"count\": " << count << ", \"keptCopy\": " << jsonOrNull(keptText)
                      << ", \"error\": " << jsonOrNull(error) << "}\n";
        } else {
            if (added) std::cout << "added " << markText(*added) << "\n";
            if (keptText) std::cout << "kept the damaged file as " << *keptText << "\n";
            if (error)
                std::cout << "error: " << *error << "\n";
            else
                std::cout << r.file.string() << ": " << count << " marks saved\n";
        }
        return error ? 1 : 0;
    };

    auto app = makeGuiApplication();
    render::TMapView mapView;
    citymap::ApplyMainWindowOptions(mapView.Options());
    const EditionPaths paths = editionPaths(args);
    const auto mapFile = findNoCase(paths.database, "Data.kdb");
    if (!mapFile)
        return report(std::nullopt, 0, std::nullopt,
                      "map file " + resolveNoCase(paths.database, "Data.kdb").string() +
                          " is missing");
    auto loaded = mapView.LoadFile(*mapFile, editionInfo().mapScrambleKey);
    if (!loaded)
        return report(std::nullopt, 0, std::nullopt,
                      "cannot open the map file: " + loaded.error().message);
    // The window size and view are set between SuspendDrawing and ResumeDrawing, so both are in
    // place before drawing resumes and the capture below reads the picture.
    mapView.Renderer().SuspendDrawing();
    mapView.Resize(r.width, r.height);
    // RestoreView gets the top-left corner: the centre minus half the window in world units, i.e.
    // width*50/scale. For width 640 and scale 100 that is 320, so a centre X of 1000 gives 680.
    mapView.View().RestoreView(r.scale, r.cx - static_cast<float>(r.width * 50.0 / r.scale),
                               r.cy - static_cast<float>(r.height * 50.0 / r.scale));
    mapView.Renderer().ResumeDrawing();
    // The same captured picture is written to --view-png and used for the mark's thumbnail in
    // NewMark.
    const marks::TMapState state = marks::CaptureMapState(mapView, r.rotation);
    // A failed PNG write stops the command before the marks file is read or saved.
    if (!r.viewPng.empty() && !state.Picture.save(QString::fromStdString(r.viewPng), "PNG"))
        return report(std::nullopt, 0, std::nullopt, "cannot write " + r.viewPng);

    marks::TMarksModel model;
    // A problem reading the marks file is only a warning on stderr. The mark is still added to
    // whatever the model holds, and the save may report a kept copy of the damaged file.
    const auto read = model.LoadOnce(r.file);
    if (read.Problem) std::cerr << "marks: " << *read.Problem << "\n";
    const marks::TMarkRecord mark = marks::NewMark(
        state.View, state.Picture, r.title, QDateTime::currentDateTime(), editionInfo().cityName);
    model.Add(mark);
    const auto saved = model.Save(r.file);
    // The count is taken after Add. An error is reported only when Saved carries one.
    return report(mark, model.Count(), saved.KeptCopy,
                  saved.Saved ? std::nullopt : std::optional(saved.Saved.error().message));
}

// The whole argument list is passed on, so each sub-command sees its own name as the first
// positional argument.
int runMarks(const std::vector<std::string>& args) {
    if (args.empty()) return usage("list or add?");
    if (args[0] == "list") return runList(args);
    if (args[0] == "add") return runAdd(args);
    return usage("unknown sub-command " + args[0]);
}

const bool registered = registerCommand({"marks", kUsage, &runMarks});

} // namespace
} // namespace kalvor::cli
