// SPDX-License-Identifier: MIT
#pragma once
// TMapPictureCommands: the main window's commands for a picture of the map: "Сохранить
// как..." (PNG or BMP; the file's extension follows the chosen format), "Копировать в буфер"
// (the clipboard), "Отправить e-mail..." (a new mail with the picture as "kalvor.png",
// sent on a worker thread), and "Печать карты..." and "Только карту..." (the picture on one
// landscape page, render::PrintMapPicture, with the wait cursor meanwhile). The picture is the map
// window's image framed with the edition's header and caption (render::ComposeMapPicture). The
// window creates one and adds its actions to its menus; the dialogs, the mail and the messages can
// be replaced (tests).
#include "mapengine/render/MapPicture.h"
#include "platform/Result.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QPrinter;
class QWidget;

namespace kalvor {
struct Globals;
namespace mapui {
class TDataMap;
}

class TMapPictureCommands : public QObject {
    Q_OBJECT
public:
    // `mapSource` gives the map shown now (null while none is loaded); `window` parents the
    // dialogs and owns this object.
    TMapPictureCommands(const Globals& globals, std::function<mapui::TDataMap*()> mapSource,
                        QWidget* window);

    QAction* saveAction() const { return save_; }
    QAction* copyAction() const { return copy_; }
    QAction* mailAction() const { return mail_; }
    QAction* printAction() const { return print_; }       // "Печать карты..." (map menu)
    QAction* printMapAction() const { return printMap_; } // "Только карту..." (print button)
    QList<QAction*> actions() const;

    // The framed picture of the map as shown now; null without a map.
    QImage picture();

    struct SaveChoice {
        QString fileName;
        render::TPictureFormat format = render::TPictureFormat::Png;
    };
    // The save dialog: a file name and the chosen format, none when cancelled.
    std::function<std::optional<SaveChoice>()> AskSaveName;
    // Mails the picture (PNG bytes); runs on a worker thread. Returns the attachment's path.
    std::function<Result<std::filesystem::path>(const std::string& png)> SendMail;
    // The print dialog on `printer`; false when cancelled.
    std::function<bool(QPrinter& printer)> AskPrinter;
    // Shows a failure to the user.
    std::function<void(const QString& message)> ShowError;

    void savePicture();
    void copyPicture();
    void mailPicture();
    void printPicture();

Q_SIGNALS:
    // The mail program took the message (empty) or the failure's text.
    void mailFinished(const QString& error);

private:
    mapui::TDataMap* mapOrError();

    const Globals& g_;
    std::function<mapui::TDataMap*()> mapSource_;
    QWidget* window_;
    std::optional<render::TMapPictureParts> parts_;
    QAction* save_;
    QAction* copy_;
    QAction* mail_;
    QAction* print_;
    QAction* printMap_;
};

} // namespace kalvor
