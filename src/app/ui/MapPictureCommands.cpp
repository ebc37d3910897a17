// SPDX-License-Identifier: MIT
#include "MapPictureCommands.h"

#include "app/Globals.h"
#include "citymap/MapPictureParts.h"
#include "mapengine/render/MapPrintout.h"
#include "mapengine/ui/DataMap.h"
#include "online/PictureMail.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QWidget>

#include <memory>

namespace kalvor {

TMapPictureCommands::TMapPictureCommands(const Globals& globals,
                                         std::function<mapui::TDataMap*()> mapSource,
                                         QWidget* window)
    : QObject(window), g_(globals), mapSource_(std::move(mapSource)), window_(window) {
    save_ = new QAction(QStringLiteral("Сохранить как..."), this);
    save_->setObjectName(QStringLiteral("nSaveAs"));
    copy_ = new QAction(QStringLiteral("Копировать в буфер"), this);
    copy_->setObjectName(QStringLiteral("nCopyMap"));
    mail_ = new QAction(QStringLiteral("Отправить e-mail..."), this);
    mail_->setObjectName(QStringLiteral("nSendMail"));
    print_ = new QAction(QStringLiteral("Печать карты..."), this);
    print_->setObjectName(QStringLiteral("nPrintMap"));
    printMap_ = new QAction(QStringLiteral("Только карту..."), this);
    printMap_->setObjectName(QStringLiteral("nPrintMapOnly"));
    // Both print actions run the same printPicture, so "Печать карты..." and "Только карту..."
    // differ only in where the window shows them.
    connect(print_, &QAction::triggered, this, &TMapPictureCommands::printPicture);
    connect(printMap_, &QAction::triggered, this, &TMapPictureCommands::printPicture);
    connect(save_, &QAction::triggered, this, &TMapPictureCommands::savePicture);
    connect(copy_, &QAction::triggered, this, &TMapPictureCommands::copyPicture);
    connect(mail_, &QAction::triggered, this, &TMapPictureCommands::mailPicture);

    // The dialog writes the chosen filter back into `filter`, which starts as the PNG entry; only
    // an exact match with the BMP text gives Bmp, and anything else gives Png. An empty name means
    // the dialog was cancelled.
    AskSaveName = [this]() -> std::optional<SaveChoice> {
        const QString png = QStringLiteral("Рисунок PNG (*.png)");
        const QString bmp = QStringLiteral("Рисунок BMP (*.bmp)");
        QString filter = png;
        const QString name =
            QFileDialog::getSaveFileName(window_, QStringLiteral("Сохранить как"), QString(),
                                         png + QStringLiteral(";;") + bmp, &filter);
        if (name.isEmpty()) return std::nullopt;
        return SaveChoice{name, filter == bmp ? render::TPictureFormat::Bmp
                                              : render::TPictureFormat::Png};
    };
    // This default runs on the worker thread that mailPicture starts, so it captures nothing from
    // this object and takes the mail's text from the edition info.
    SendMail = [](const std::string& png) {
        return online::mailPicture(png, online::pictureMailText(editionInfo()));
    };
    AskPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, window_);
        return dialog.exec() == QDialog::Accepted;
    };
    ShowError = [this](const QString& message) {
        QMessageBox::warning(window_, QStringLiteral("Калвор"), message);
    };
}

QList<QAction*> TMapPictureCommands::actions() const {
    return {save_, copy_, mail_, print_, printMap_};
}

// The commands call this first to check for a map; unlike picture(), a missing map is reported to
// the user through ShowError.
mapui::TDataMap* TMapPictureCommands::mapOrError() {
    mapui::TDataMap* map = mapSource_ ? mapSource_() : nullptr;
    if (!map) ShowError(QStringLiteral("Карта не загружена."));
    return map;
}

QImage TMapPictureCommands::picture() {
    mapui::TDataMap* map = mapSource_ ? mapSource_() : nullptr;
    if (!map) return {};
    // The header and caption parts are built on the first picture and kept for every later one. A
    // problem found while building them is only logged, and the parts that come with it are used
    // anyway.
    if (!parts_) {
        auto made = citymap::EditionPictureParts(g_.folders.dataSet);
        if (!made.Problem.empty()) qWarning("kalvor: %s", made.Problem.c_str());
        parts_ = std::move(made.Parts);
    }
    return render::ComposeMapPicture(map->WindowImage(), *parts_);
}

void TMapPictureCommands::savePicture() {
    if (!mapOrError()) return;
    // The picture is taken before the save dialog opens, so it shows the map as it was when the
    // command was chosen.
    const QImage image = picture();
    const auto choice = AskSaveName();
    if (!choice) return;
    // The extension is made to match the chosen format, so the file's name agrees with the format
    // that image.save is given.
    const QString file = render::ForcePictureExtension(choice->fileName, choice->format);
    if (!image.save(file, render::PictureFormatName(choice->format)))
        ShowError(QStringLiteral("Не удалось сохранить рисунок карты в файл %1.").arg(file));
}

void TMapPictureCommands::copyPicture() {
    if (!mapOrError()) return;
    QGuiApplication::clipboard()->setImage(picture());
}

void TMapPictureCommands::mailPicture() {
    if (!mapOrError()) return;
    // The picture is encoded as PNG into memory on the GUI thread; only these bytes reach the
    // worker.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture().save(&buffer, "PNG");
    // The shared string is the worker's only way back: the worker writes the error text and the
    // finished handler reads it only after the thread has ended. It stays empty on success.
    auto result = std::make_shared<QString>();
    // Copied so that assigning a new SendMail while the thread runs does not change this send.
    auto send = SendMail;
    QThread* worker = QThread::create([send, png = bytes.toStdString(), result] {
        auto sent = send(png);
        if (!sent) *result = QString::fromStdString(sent.error().message);
    });
    // The mail action stays disabled until the worker ends, so only one mail can be in progress
    // from this action.
    mail_->setEnabled(false);
    // The handler runs in this object's thread once the worker has ended. It deletes the thread
    // object later, enables the action again, reports a failure and emits the error text (empty on
    // success).
    connect(worker, &QThread::finished, this, [this, worker, result] {
        worker->deleteLater();
        mail_->setEnabled(true);
        if (!result->isEmpty())
            ShowError(QStringLiteral("Не удалось передать письмо почтовой программе: ") + *result);
        Q_EMIT mailFinished(*result);
    });
    worker->start();
}

} // namespace kalvor

namespace kalvor {

void TMapPictureCommands::printPicture() {
    mapui::TDataMap* map = mapOrError();
    if (!map) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!AskPrinter(printer)) return;
    // House numbers go to print only while the current scale is above the map's MinScaleAddress.
    map->PrinterSettings.NumberDom =
        map->MapView().View().Scale() > map->MapView().Options().MinScaleAddress;
    // The wait cursor is restored straight after printing, whether it worked or not, and before
    // any error message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto printed = render::PrintMapPicture(printer, picture());
    QGuiApplication::restoreOverrideCursor();
    if (!printed)
        ShowError(QStringLiteral("Не удалось напечатать карту: ") +
                  QString::fromStdString(printed.error().message));
}

} // namespace kalvor
