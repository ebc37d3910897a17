// SPDX-License-Identifier: MIT
#include "MapEditorWindow.h"

#include "MapSaving.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

namespace kalvor::mapedit {

using namespace instruments;

namespace {

// Refused edits (a picture file that is none, an empty post) go to the window's messages.
class TEditMessages final : public map::IEditMessages {
public:
    // Holds a reference to the window's ShowError member, not a copy, so it sees the function
    // assigned later in the constructor and any replacement set by tests.
    explicit TEditMessages(std::function<void(const QString&)>& show) : show_(show) {}
    void EditError(const std::string& text) override {
        if (show_) show_(QString::fromStdString(text));
    }

private:
    std::function<void(const QString&)>& show_;
};

} // namespace

TMapEditorWindow::TMapEditorWindow(QWidget* parent)
    : QMainWindow(parent), map_(new mapui::TDataMap(this)) {
    setWindowTitle(QStringLiteral("Редактор карты"));
    map_->setObjectName(QStringLiteral("DataMap"));
    setCentralWidget(map_);
    auto* dock = new QDockWidget(QStringLiteral("Свойства объекта"), this);
    dock->setObjectName(QStringLiteral("dockProperty"));
    frame_ = new mapui::TDataMapPropertyFrame(dock);
    dock->setWidget(frame_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    frame_->Link(map_);
    noteTools_ = std::make_unique<marksui::TMapNoteTools>(*map_);
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    saveAs_ = file->addAction(QStringLiteral("Сохранить как..."));
    saveAs_->setEnabled(false);
    // The name is asked for at trigger time; an empty name means the dialog was cancelled, and
    // nothing is saved.
    connect(saveAs_, &QAction::triggered, this, [this] {
        const QString name = AskSaveName();
        if (!name.isEmpty()) SaveAs(name.toStdString());
    });
    file->addSeparator();
    connect(file->addAction(QStringLiteral("Выход")), &QAction::triggered, this, &QWidget::close);

    edit_ = menuBar()->addMenu(QStringLiteral("Правка"));
    undo_ = new QAction(QStringLiteral("Отменить"), this);
    undo_->setObjectName(QStringLiteral("Undo"));
    undo_->setShortcut(QKeySequence::Undo);
    undo_->setEnabled(false);
    addAction(undo_); // the shortcut works while the menu is closed too
    connect(undo_, &QAction::triggered, this, [this] { map_->ObjectCommands().Undo(); });
    // The journal reports whether anything can be undone, and the undo action is enabled to match.
    map_->MapView().Editor().Journal().OnUndoAction = [this](bool active) {
        undo_->setEnabled(active);
    };
    // The menu is rebuilt each time it opens, so it shows the object that is current at that
    // moment; the first call fills it before it is ever shown.
    connect(edit_, &QMenu::aboutToShow, this, &TMapEditorWindow::fillEditMenu);
    fillEditMenu();
    // A right press of the pick tool pops up the menu it built (object, vertex or pivot); the
    // frame shows the buffer again after every mouse edit (ObjectsEdited).

    auto* bar = addToolBar(QStringLiteral("Инструменты"));
    bar->setObjectName(QStringLiteral("tlbInstruments"));
    auto* group = new QActionGroup(this);
    const std::pair<int, QString> tools[] = {
        {iPick, QStringLiteral("Выделение объектов")},
        {iDragMap, QStringLiteral("Перемещение карты")},
        {iLinza, QStringLiteral("Масштабирование")},
        {iMeasure, QStringLiteral("Измерение расстояний")},
        {iGraphVertex, QStringLiteral("Узлы графа")},
        {iGraphEdge, QStringLiteral("Ребра графа")},
        {iPolygon, QStringLiteral("Многоугольник")},
        {iLine, QStringLiteral("Линия")},
        {iRectangle, QStringLiteral("Прямоугольник")},
        {iEllipse, QStringLiteral("Эллипс")},
        {iBezier, QStringLiteral("Кривая")},
        {iBezierFill, QStringLiteral("Закрашенная кривая")},
        {iBitmap, QStringLiteral("Растр")},
        {iZametka, QStringLiteral("Заметка")},
        {iText, QStringLiteral("Текстовая метка")},
    };
    for (const auto& [instrument, caption] : tools) {
        QAction* a = bar->addAction(caption);
        a->setCheckable(true);
        group->addAction(a);
        // The instrument is captured by value for each action. The action group makes the
        // checkable tools exclusive.
        connect(a, &QAction::triggered, this, [this, tool = instrument] {
            map_->Instruments().SetInstrument(static_cast<TInstrument>(tool));
        });
        tools_.emplace_back(instrument, a);
    }
    // The first entry is the pick tool. Checking it does not emit triggered, so the map's
    // instrument is set to match by hand.
    tools_.front().second->setChecked(true);
    map_->Instruments().SetInstrument(iPick);

    map::TMapEditor& editor = map_->MapView().Editor();
    // The messages take a reference to ShowError before it is assigned below; this works because
    // the call goes through that member only when an edit is refused.
    messages_ = std::make_unique<TEditMessages>(ShowError);
    editor.Messages = messages_.get();
    drawing_ = std::make_unique<TDrawingTools>(map_->Instruments(), editor, map_->Lookup(),
                                               map_->MapView().Options());
    // AskPictureFile is called through `this` at call time, so the assignment below and any test
    // replacement take effect; cancelling gives an empty path.
    drawing_->ChoosePictureFile = [this] {
        return std::filesystem::path(AskPictureFile().toStdString());
    };
    drawing_->OnAfterCreateObject = [this](map::TORXMapObjectMem&) { frame_->Refresh(); };
    // The drawing tools switch the map's edit handles through its edit controller.
    drawing_->SetHandleMode = [this](int mode) { map_->EditController().SetMode(mode); };
    AskPictureFile = [this] {
        return QFileDialog::getOpenFileName(this, QString::fromUtf8(kPictureDialogTitle), QString(),
                                            QString::fromUtf8(kPictureDialogFilter));
    };

    AskSaveName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить как"), QString(),
                                            QStringLiteral("Карта (*.kdb);;Все файлы (*)"));
    };
    ShowError = [this](const QString& message) {
        QMessageBox::warning(this, windowTitle(), message);
    };
    resize(1000, 700);
}

TMapEditorWindow::~TMapEditorWindow() {
    // The map is a child widget and is destroyed after messages_, so the editor's pointer is
    // cleared here first.
    map_->MapView().Editor().Messages = nullptr; // the messages go before the map
}

// "Отменить", then the items of the current object's menu, run through the map's commands.
void TMapEditorWindow::fillEditMenu() {
    // undo_ belongs to the window, so the same action is put back each time the menu is rebuilt.
    edit_->clear();
    edit_->addAction(undo_);
    const auto items = map_->CurrentObjectMenu();
    if (!items.empty()) edit_->addSeparator();
    // The object name of each item is its command name; it is captured as a string and run through
    // the map's commands.
    for (QAction* a : mapui::TDataMap::AddMenuItems(*edit_, items))
        connect(a, &QAction::triggered, this,
                [this, name = a->objectName().toStdString()] { map_->RunMenuCommand(name); });
}

// Linear search over the tool bar entries; gives nullptr for an instrument that is not on the bar.
QAction* TMapEditorWindow::InstrumentAction(int instrument) const {
    for (const auto& [i, a] : tools_)
        if (i == instrument) return a;
    return nullptr;
}

Status TMapEditorWindow::Open(const std::filesystem::path& file, std::uint8_t key) {
    auto loaded = map_->MapView().LoadFile(file, key);
    // On failure the previous file, key and title stay as they were.
    if (!loaded) return loaded.error();
    // New objects get class 0, which a map leaves out of picking; the editor picks them too, so
    // that what was drawn can be moved and reshaped (the set is not stored in the file).
    map_->Lookup().SetClassPickable(0, true);
    // SaveAs uses the opened file to refuse writing over it, and the key so that the new file is
    // scrambled the same way.
    opened_ = file;
    key_ = key;
    saveAs_->setEnabled(true);
    setWindowTitle(QStringLiteral("Редактор карты: ") + QString::fromStdString(file.string()));
    QStringList problems;
    for (const auto& p : loaded->Problems)
        problems << QString::fromStdString(p);
    // The problems are joined with "; "; a file without problems clears the status bar.
    statusBar()->showMessage(problems.join(QStringLiteral("; ")));
    frame_->Refresh();
    map_->update();
    return Ok{};
}

bool TMapEditorWindow::SaveAs(const std::filesystem::path& target) {
    // Writes the in-memory map; any failure is shown to the user, and the result is returned as a
    // bool for callers and tests.
    auto saved = SaveMapAs(map_->MapView().Map(), target, opened_, key_);
    if (!saved)
        ShowError(QString::fromStdString(saved.error().message));
    else
        statusBar()->showMessage(QStringLiteral("Сохранено: ") +
                                 QString::fromStdString(target.string()));
    return static_cast<bool>(saved);
}

} // namespace kalvor::mapedit
