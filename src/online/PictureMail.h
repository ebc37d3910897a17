// SPDX-License-Identifier: MIT
#pragma once
// Mailing a map picture: a new message in the user's mail program with the picture attached
// as "kalvor.png", through the desktop's "xdg-email" (an argument vector, never a shell line).
// The attachment goes into a new private folder of the temporary folder (mode 0700), which is
// kept: the mail program reads the file after xdg-email has returned. Blocking; call it off
// the window's thread.
#include "app/EditionInfo.h"
#include "platform/Result.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace kalvor::online {

inline constexpr const char* kPictureAttachmentName = "kalvor.png";

struct PictureMailText {
    std::string subject; // "Фрагмент карты " + city (UTF-8)
    std::string body;    // two empty lines, "----", the invitation and the second web address
};
PictureMailText pictureMailText(const EditionInfo& edition);

// Writes `png` (the file's bytes) as the attachment and starts the mail. Returns the path of
// the attachment. Error code 1: the folder or the file could not be written; 2: xdg-email
// could not be started, failed or ended with a code other than 0.
Result<std::filesystem::path>
mailPicture(const std::string& png, const PictureMailText& text,
            std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace kalvor::online
