// SPDX-License-Identifier: MIT
#pragma once
// TfrmMarkManager, "Добавить закладку": names a new mark. Shows the thumbnail and the two
// information lines; the name box (at most 24 characters, only characters of code page 1251,
// since the marks file stores nothing else) starts as "Новая закладка", focused and
// selected. Enter presses "ОК"; "Отмена" or Esc closes without a mark.
#include <QDialog>
#include <QImage>

class QLineEdit;
class QPushButton;

namespace kalvor::marksui {

class TfrmMarkManager : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTitle = 24;

    TfrmMarkManager(const QImage& thumbnail, const QString& info1, const QString& info2,
                    QWidget* parent = nullptr);

    QString Title() const;
    QLineEdit* NameBox() const { return edName_; }
    QPushButton* OkButton() const { return btnOk_; }
    QPushButton* CancelButton() const { return btnCancel_; }

private:
    QLineEdit* edName_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace kalvor::marksui
