// SPDX-License-Identifier: MIT
#pragma once
// TframeHTML: the contents of a help or article tab. A page toolbar (tlbSpecial), the
// contents tree (HelpTree, help only) beside the page view behind the splitter splitHelp,
// and, for articles, the notice bar tbIEImages while pictures are not allowed.
//
// The frame reads only its own compiled help file: pages, style sheets and pictures come from
// it; links to other pages of it navigate, web and mail links go to the desktop's handlers,
// every other link is ignored.
#include "online/ChmPageSource.h"
#include "online/HelpContents.h"
#include "online/InlineImages.h"

#include <QWidget>
#include <filesystem>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QPrinter;

namespace kalvor::onlineui {

class THtmlView;

enum class FrameMode { Help, Article };

struct FrameSetup {
    FrameMode mode = FrameMode::Help;
    std::string name;                               // article name (CP1251); unused for help
    std::filesystem::path file;                     // the compiled help file the frame shows
    const online::HelpContents* contents = nullptr; // help: the tree and page list (outlives)
    online::TInlineImages* images = nullptr;        // the picture setting (outlives); null: allowed
    std::function<void()> hideBalloons;             // the main window's balloons
};

class TframeHTML : public QWidget {
    Q_OBJECT
public:
    explicit TframeHTML(QWidget* parent = nullptr);
    ~TframeHTML() override;

    // Stores the mode and name and marks the page as not loaded. Help: the tree (194 pixels
    // wide) is built from the contents; article: no tree.
    void PrepareFrame(FrameSetup setup);
    // The start page: the first page of the contents (help) or "index.htm" (article).
    void ShowMainPage();
    bool pageLoaded() const { return loaded_; }
    FrameMode mode() const { return setup_.mode; }
    const std::string& articleName() const { return setup_.name; }

    // The address shown: "ms-its:" + file + "::/" + page.
    QString address() const;
    // Navigates to an "ms-its:" address of this frame's file or a page of it.
    void navigate(const std::string& page, const QString& fragment = {});
    // Prints the page shown with the frame's page setup (no dialog).
    void printTo(QPrinter& printer);

    THtmlView* view() const { return view_; }
    QTreeWidget* tree() const { return tree_; }
    QToolBar* toolbar() const { return toolbar_; }
    QFrame* imagesBar() const { return imagesBar_; }
    QLabel* imagesOnLink() const { return imagesOn_; }
    QAction* mainPageAction() const { return btnMainPage_; }
    QAction* backAction() const { return btnPrevPage_; }
    QAction* forwardAction() const { return btnNextPage_; }
    QAction* printAction() const { return btnPrintPage_; }

    // Tests replace the print dialog (returns false when the user cancels).
    void setPrintDialog(std::function<bool(QPrinter&)> dialog) { printDialog_ = std::move(dialog); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTree();
    void treeSelectionChanged();
    void navigationCompleted(const QUrl& url);
    void linkActivated(const QUrl& url);
    void allowPictures();
    void print();

    FrameSetup setup_;
    std::unique_ptr<online::ChmPageSource> source_;
    bool loaded_ = false;
    QToolBar* toolbar_ = nullptr;
    QAction* btnMainPage_ = nullptr;
    QAction* btnPrevPage_ = nullptr;
    QAction* btnNextPage_ = nullptr;
    QAction* btnPrintPage_ = nullptr;
    QSplitter* split_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    THtmlView* view_ = nullptr;
    QFrame* imagesBar_ = nullptr;
    QLabel* imagesOn_ = nullptr;
    std::vector<QTreeWidgetItem*> items_; // by node index
    std::string shownPage_;               // the page of the last completed navigation
    std::function<bool(QPrinter&)> printDialog_;
};

} // namespace kalvor::onlineui
