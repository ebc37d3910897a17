// SPDX-License-Identifier: MIT
#pragma once
// The page view of the help and article frames: a QTextBrowser that takes every page, style
// sheet and picture from one compiled help file (ChmPageSource) and nothing from elsewhere.
// Its addresses are "chm:///" + page; back and forward follow its own history. It opens no
// link itself: clicks arrive as anchorClicked, relative links resolved against the page.
#include "online/ChmPageSource.h"

#include <QTextBrowser>

namespace kalvor::onlineui {

class THtmlView : public QTextBrowser {
    Q_OBJECT
public:
    // `source` must outlive the view.
    THtmlView(online::ChmPageSource& source, QWidget* parent = nullptr);

    // The page shown (path inside the file), empty before the first.
    std::string currentPage() const;
    // Shows `page` of the file (with `fragment`, when given) and records it in the history.
    void showPage(const std::string& page, const QString& fragment = {});

    QVariant loadResource(int type, const QUrl& name) override;

private:
    online::ChmPageSource& source_;
    std::string base_; // the page whose pictures and style sheets are being asked for
};

} // namespace kalvor::onlineui
