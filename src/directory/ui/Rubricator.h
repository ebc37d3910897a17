// SPDX-License-Identifier: MIT
#pragma once
// The rubricator panel: a tree (or flat list) of rubrics from which a rubric search starts.
// It loads RTree.ktv or RList.ktv from the database folder, filters by typed text and
// reports the user's choices; it runs no searches itself.
#include "directory/ui/RubricTreeModel.h"

#include <QTreeView>
#include <QWidget>
#include <filesystem>
#include <map>

class QAction;
class QToolButton;

namespace kalvor::directoryui {

class TRubricator : public QWidget {
    Q_OBJECT
public:
    explicit TRubricator(QWidget* parent = nullptr);

    // Loads the saved form from `databaseFolder` (file names matched without regard to case)
    // and ticks the list-form button accordingly. Returns the error text, empty on success;
    // on failure the rubricator stays empty.
    QString loadForm(rubrics::RubricForm form, const std::filesystem::path& databaseFolder);
    rubrics::RubricForm form() const { return form_; }

    // Filters the nodes by CP1251 text; an empty text collapses everything afterwards.
    void filter(const std::string& text);
    void expandAll();
    void collapseAll();
    void clearSelection();

    QTreeView* view() const { return view_; }
    TRubricTreeModel* model() const { return model_; }
    QAction* openAllAction() const { return openAll_; }
    QAction* closeAllAction() const { return closeAll_; }

Q_SIGNALS:
    // A rubric node was selected (CP1251 name).
    void rubricSelected(const QByteArray& name);
    // A left click on the rubric that is (now) selected.
    void rubricClicked(const QByteArray& name);
    // Enter (or the platform's activation) on a rubric node.
    void rubricActivated(const QByteArray& name);
    // The user switched the form with the list-form button.
    void formSwitched(rubrics::RubricForm form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the user left in a form: its open groups (name paths) and the chosen rubric.
    struct FormState {
        QList<QByteArrayList> expanded;
        QByteArray selected;
    };
    FormState formState() const;
    void putFormState(const FormState& state);
    void applyVisibility(const QModelIndex& parent);
    void onPressed(const QModelIndex& index);
    void onDoubleClicked(const QModelIndex& index);

    TRubricTreeModel* model_;
    QTreeView* view_;
    QToolButton* listButton_;
    QAction* openAll_;
    QAction* closeAll_;
    rubrics::RubricForm form_ = rubrics::RubricForm::Tree;
    std::filesystem::path folder_;
    std::map<rubrics::RubricForm, FormState> leftForms_; // by form, when switched away
    bool restoring_ = false; // a rubric selected while a form comes back searches nothing
    Qt::MouseButton pressButton_ = Qt::NoButton;
    QPoint pressPos_;
};

} // namespace kalvor::directoryui
