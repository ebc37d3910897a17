// SPDX-License-Identifier: MIT
#include "PictureMail.h"

#include "platform/PrivateFolder.h"
#include "platform/RunProgram.h"

#include <fstream>

namespace kalvor::online {

// Both texts are UTF-8 built from the edition's strings. The body begins with two empty lines
// ahead of the "----" separator.
PictureMailText pictureMailText(const EditionInfo& e) {
    PictureMailText t;
    t.subject = "Фрагмент карты " + std::string(e.cityName);
    t.body = "\n\n----\n У вас есть карта нашего города?\n Скачайте бесплатно: " +
             std::string(e.secondWebAddress);
    return t;
}

Result<std::filesystem::path> mailPicture(const std::string& png, const PictureMailText& text,
                                          std::chrono::milliseconds timeout) {
    // Each call makes a new folder; its error is passed on as it stands.
    auto folder = makePrivateTempFolder("kalvor-mail");
    if (!folder) return folder.error();
    const std::filesystem::path file = *folder / kPictureAttachmentName;
    {
        // The block closes the stream before xdg-email starts, so the mail program sees a complete
        // file. flush() also reports a failed write, because the failure left the stream's state
        // bad.
        std::ofstream out(file, std::ios::binary);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (!out.flush()) return Error{1, "cannot write " + file.string()};
    }
    // Subject, body and path are separate vector elements, so no part of them is split or
    // interpreted. The folder and the file are left in place for the mail program.
    auto ran = runProgram({"xdg-email", "--utf8", "--subject", text.subject, "--body", text.body,
                           "--attach", file.string()},
                          timeout);
    if (!ran) return Error{2, ran.error().message};
    if (*ran != 0) return Error{2, "xdg-email ended with code " + std::to_string(*ran)};
    return file;
}

} // namespace kalvor::online
