// SPDX-License-Identifier: MIT
#include "marks/ui/MarksPage.h"

#include "citymap/ui/CityMap.h"
#include "marks/NewMark.h"
#include "marks/Thumbnail.h"
#include "marks/ui/MarkManager.h"
#include "platform/Cp1251Qt.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kalvor::marksui {
namespace {

constexpr int kBlinkMs = 300;
// With 8 steps, the tab toggles on 7 ticks and is shown again on the 8th, about 2.4 seconds after
// the start.
constexpr int kBlinkSteps = 8;

QString fromUtf8(const std::string& s) {
    // The explicit length converts the whole string, not just up to a first zero byte.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString pathText(const std::filesystem::path& p) {
    // The path's narrow string is read as UTF-8.
    return QString::fromStdString(p.string());
}

} // namespace

TMarksPage::TMarksPage(std::filesystem::path file, QString city, QWidget* parent)
    : QWidget(parent), file_(std::move(file)), city_(std::move(city)) {
    setObjectName(QStringLiteral("NoteSheet"));
    // The default asks with a modal dialog over the page's window; a rejected dialog gives no
    // name.
    AskTitle = [this](const QImage& thumbnail, const QString& info1,
                      const QString& info2) -> std::optional<QString> {
        TfrmMarkManager dialog(thumbnail, info1, info2, window());
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Title();
    };
    ShowMessage = [this](const QString& text) {
        QMessageBox::warning(window(), QStringLiteral("Закладки"), text);
    };

    actAdd_ = new QAction(QStringLiteral("Добавить закладку..."), this);
    actAdd_->setObjectName(QStringLiteral("actAddMark"));
    actAdd_->setToolTip(QStringLiteral("Запомнить текуший фрагмент карты в качестве закладки"));
    // A window-wide shortcut, so Ctrl+Alt+B works anywhere in the window once the action is in one
    // of its widgets.
    actAdd_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));
    actAdd_->setShortcutContext(Qt::WindowShortcut);
    connect(actAdd_, &QAction::triggered, this, [this] { AddMark(); });
    actDelete_ = new QAction(QStringLiteral("Удалить закладку"), this);
    actDelete_->setObjectName(QStringLiteral("actDeleteMark"));
    connect(actDelete_, &QAction::triggered, this, [this] { DeleteMark(); });
    actNotes_ = new QAction(QStringLiteral("Мои заметки"), this);
    actNotes_->setObjectName(QStringLiteral("actNotes"));
    actNotes_->setEnabled(false);

    auto* marksBar = new QToolBar(this);
    marksBar->setObjectName(QStringLiteral("tlbMarks"));
    // The tool bar gets its own action, which relays to actAdd_, so the button and the shortcut
    // both run AddMark once.
    auto* add = marksBar->addAction(QStringLiteral("Добавить закладку"));
    add->setToolTip(actAdd_->toolTip());
    connect(add, &QAction::triggered, actAdd_, &QAction::trigger);
    marksBar->addAction(actDelete_);
    strip_ = new TtrMarksList(model_, this);
    strip_->setObjectName(QStringLiteral("MarksList"));
    // Only a double click opens a mark; a single click just selects it.
    connect(strip_, &TtrMarksList::OnMarkDblClick, this,
            [this](TtrMark* mark) { OpenMark(mark->Position()); });

    auto* notesBar = new QToolBar(this);
    notesBar->setObjectName(QStringLiteral("tlbNotes"));
    notesBar->addAction(actNotes_);
    // The notes strip shows notes_, which nothing here fills.
    notesStrip_ = new TtrMarksList(notes_, this);
    notesStrip_->setObjectName(QStringLiteral("NotesList"));

    auto* marksPart = new QWidget(this);
    auto* marksLayout = new QVBoxLayout(marksPart);
    marksLayout->setContentsMargins(0, 0, 0, 0);
    marksLayout->addWidget(marksBar);
    marksLayout->addWidget(strip_, 1);
    auto* notesPart = new QWidget(this);
    auto* notesLayout = new QVBoxLayout(notesPart);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->addWidget(notesBar);
    notesLayout->addWidget(notesStrip_, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(marksPart);
    split->addWidget(notesPart);
    // When space is shared, the marks get three parts and the notes one.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    blink_.setObjectName(QStringLiteral("BlinkTabTimer"));
    blink_.setInterval(kBlinkMs);
    connect(&blink_, &QTimer::timeout, this, &TMarksPage::blinkTick);
}

TMarksPage::~TMarksPage() {
    // The strips use the models, which go before the child widgets would.
    delete strip_;
    delete notesStrip_;
}

void TMarksPage::SetMapSource(std::function<citymapui::TtrCityMap*()> map) {
    // The source is asked on each call, so a map loaded after this is set is still found, and a
    // null map gives no state.
    CaptureMap = [map]() -> std::optional<marks::TMapState> {
        citymapui::TtrCityMap* m = map();
        if (!m) return std::nullopt;
        return marks::CaptureMapState(m->MapView(), static_cast<float>(m->Core().Angle()));
    };
    RestoreMap = [map](const marks::TMarkView& view) {
        citymapui::TtrCityMap* m = map();
        // A view from a damaged or foreign file never reaches the map.
        if (!m || !marks::IsRestorable(view) ||
            !m->Core().RestoreView(view.Rotation, view.Scale, view.X, view.Y))
            return false;
        // Only the nearest tab-widget ancestor is asked to show the map; the search stops there.
        for (QWidget* w = m->parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                tabs->setCurrentWidget(m);
                break;
            }
        m->update();
        return true;
    };
}

void TMarksPage::Attach(QTabWidget* pages, int index) {
    pages_ = pages;
    // The placeholder's caption is kept; an empty caption becomes "Мой блокнот".
    const QString caption = pages->tabText(index);
    QWidget* placeholder = pages->widget(index);
    pages->removeTab(index);
    // Removing the tab does not delete its widget, so the placeholder is deleted here.
    delete placeholder;
    pages->insertTab(index, this, caption.isEmpty() ? QStringLiteral("Мой блокнот") : caption);
    // Returning to this page stops any blinking with the tab shown, then reads the file on the
    // first visit.
    connect(pages, &QTabWidget::currentChanged, this, [this](int) {
        if (!isCurrentPage()) return;
        if (blink_.isActive()) {
            blink_.stop();
            pages_->setTabVisible(pages_->indexOf(this), true);
        }
        EnsureLoaded();
    });
    // A page that is current when attached gets no currentChanged signal, so it is loaded now.
    if (isCurrentPage()) EnsureLoaded();
}

bool TMarksPage::isCurrentPage() const {
    return pages_ && pages_->currentWidget() == this;
}

void TMarksPage::EnsureLoaded() {
    const auto loaded = model_.LoadOnce(file_);
    // A clean read, or a file read earlier in the run, shows nothing; a partial read shows the
    // problem's text after the explanation.
    if (!loaded.Problem) return;
    ShowMessage(QStringLiteral("Файл закладок прочитан не полностью; закладки, записанные до "
                               "повреждения, загружены.\n") +
                fromUtf8(*loaded.Problem));
}

bool TMarksPage::AddMark() {
    // No hook or no map gives no state, and the user is told.
    const auto state = CaptureMap ? CaptureMap() : std::nullopt;
    if (!state) {
        ShowMessage(QStringLiteral("Карта не загружена: закладку сделать нельзя."));
        return false;
    }
    marks::TMarkRecord mark = marks::NewMark(state->View, state->Picture, {},
                                             QDateTime::currentDateTime(), city_.toStdString());
    // The dialog shows the thumbnail decoded from the stored bytes, so it shows what the mark will
    // hold.
    const auto title = AskTitle(marks::DecodePicture(mark.Picture), cp1251::toQString(mark.Info1),
                                cp1251::toQString(mark.Info2));
    // On cancel nothing is added, read or saved.
    if (!title) return false;
    mark.Title = cp1251::fromQString(*title);
    // The file's marks are read before the new mark joins them, so the model holds both when it is
    // saved.
    EnsureLoaded();
    model_.Add(std::move(mark));
    save();
    // Blinking only draws attention when the page is not already in view.
    if (!isCurrentPage()) startBlink();
    return true;
}

void TMarksPage::DeleteMark() {
    // The file is written only when a mark was actually deleted; with no selection nothing is
    // written.
    if (model_.DeleteSelected()) save();
}

bool TMarksPage::OpenMark(int position) {
    // Positions outside 0…Count − 1 are refused silently.
    if (position < 0 || position >= model_.Count()) return false;
    marks::TMarkView view = model_.At(position).View;
    if (!marks::IsRestorable(view)) {
        ShowMessage(QStringLiteral("Вид карты этой закладки повреждён и не может быть "
                                   "восстановлен."));
        return false;
    }
    // Brings the rotation into 0…360 as RestoreMap expects; the model's copy keeps its stored
    // value.
    view.Rotation = marks::NormalisedRotation(view.Rotation);
    // Without a RestoreMap hook the mark cannot be opened.
    return RestoreMap && RestoreMap(view);
}

void TMarksPage::save() {
    const auto saved = model_.Save(file_);
    // A kept copy of a damaged file and a failed save are reported separately, so one save can
    // raise two messages.
    if (saved.KeptCopy)
        ShowMessage(QStringLiteral("Повреждённый файл закладок сохранён как\n") +
                    pathText(*saved.KeptCopy));
    if (!saved.Saved)
        ShowMessage(QStringLiteral("Закладки не сохранены: ") +
                    fromUtf8(saved.Saved.error().message));
}

void TMarksPage::startBlink() {
    // A page that is not attached has no tab to blink. Starting again while blinking resets the
    // count to 8.
    if (!pages_) return;
    blinkLeft_ = kBlinkSteps;
    blink_.start();
}

void TMarksPage::blinkTick() {
    const int index = pages_ ? pages_->indexOf(this) : -1;
    // A page that has left the tab widget stops the timer at once; otherwise the last step makes
    // sure the tab ends up visible.
    if (index < 0 || --blinkLeft_ <= 0) {
        blink_.stop();
        if (index >= 0) pages_->setTabVisible(index, true);
        return;
    }
    pages_->setTabVisible(index, !pages_->isTabVisible(index));
}

} // namespace kalvor::marksui
