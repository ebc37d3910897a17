// SPDX-License-Identifier: MIT
#pragma once
// The pages, style sheets and pictures of one compiled help file, as the page view asks for
// them. The view addresses objects of the file as "chm:///" + page; nothing else is answered:
// no local files, no network, no other archive. The file is opened on first use and kept
// open; a file that cannot be opened is tried again on the next request.
#include "online/ChmFile.h"

#include <QUrl>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kalvor::online {

enum class ResourceKind { Page, StyleSheet, Picture };

// "chm:///" + page (percent-encoded as a URL path), and back. `pageOfUrl` also takes an
// "ms-its:" address of the file `file` names; anything else gives nothing.
QUrl pageUrl(const std::string& page, const QString& fragment = {});
std::optional<std::string> pageOfUrl(const QUrl& url, const std::filesystem::path& file);

// HTML bytes as text: the charset that the page declares in its first 1024 bytes, or
// windows-1251 (the code page of every page of the directory) when it declares none.
QString decodeHtml(const std::string& bytes);
// A small page that says what could not be shown (shown in place of a missing page).
QString errorPage(const QString& what, const QString& why);

class ChmPageSource {
public:
    explicit ChmPageSource(std::filesystem::path file = {});
    const std::filesystem::path& file() const { return file_; }
    void setFile(std::filesystem::path file); // closes the file read so far

    // While this answers false, pictures are refused (the view shows their alternative text).
    void setPicturesAllowed(std::function<bool()> allowed) { pictures_ = std::move(allowed); }

    // The object at `page` inside the file (errors of ChmFile, kChmCannotOpen for the file).
    Result<std::string> bytes(const std::string& page);
    // A page or style sheet as text (QString), a picture as bytes (QByteArray). A refused
    // address, a missing style sheet or picture and a refused picture answer an empty value
    // of that type, never an invalid QVariant (on which a text document would look for the
    // resource on disk itself). A page that cannot be read answers with an error page.
    QVariant resource(ResourceKind kind, const QUrl& url);

private:
    std::filesystem::path file_;
    std::optional<ChmFile> chm_;
    std::function<bool()> pictures_;
};

} // namespace kalvor::online
