// SPDX-License-Identifier: MIT
// TDrawingTools: the picture instrument.
#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/instruments/DrawingTools.h"
#include "mapengine/instruments/PictureKind.h"

#include <fstream>
#include <iterator>

namespace kalvor::instruments {
namespace {

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace

void TDrawingTools::refuse(const std::string& message) const {
    if (editor_.Messages) editor_.Messages->EditError(message);
}

void TDrawingTools::picturePress(const TPointerEvent& e) {
    if (!ChoosePictureFile) return;
    if (SetHandleMode) SetHandleMode(1);
    const std::filesystem::path file = ChoosePictureFile();
    if (file.empty()) return; // cancelled
    pictureFrom(file, e.World);
}

// Places the picture of `file` at its natural size with its top-left corner at `at`. The
// file is checked whole before anything is created: refused files leave the map unchanged.
bool TDrawingTools::pictureFrom(const std::filesystem::path& file, map::TMapPoint at) {
    std::optional<std::vector<std::uint8_t>> bytes = readFile(file);
    if (!bytes) {
        refuse("Не удалось прочитать файл " + file.string());
        return false;
    }
    const std::optional<std::uint8_t> kind = PictureKindOf(*bytes);
    if (!kind) {
        refuse(kNotAPicture);
        return false;
    }
    map::TORXMapPicture picture;
    picture.Kind = *kind;
    picture.Transparent = false;
    picture.TransparentColor = 0xFFFFFF;
    picture.Data = std::move(*bytes);
    picture.Corners.fill(at);
    // A picture of no size could be neither seen nor picked again.
    if (!map::SetNaturalPictureSize(picture, editor_.PictureSizes)) {
        refuse("Не удалось определить размер рисунка в файле " + file.string());
        return false;
    }
    lookup_.SelectedObject = true;
    editor_.NewObjectType = TypeDrawnBy(iBitmap);
    editor_.NewObject();
    map::SetPicture(editor_.Buffer(), std::move(picture));
    if (!editor_.PostObject()) return false;
    drawn_ = editor_.CurrentIndex();
    drawnId_ = editor_.Buffer().ID;
    if (OnAfterCreateObject)
        OnAfterCreateObject(instruments_.MapView().Map().Objects[static_cast<std::size_t>(drawn_)]);
    editor_.Journal().Armed = true;
    editor_.RecordUndo(drawn_, map::uoCreated);
    show();
    return true;
}

} // namespace kalvor::instruments
