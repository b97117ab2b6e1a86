#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The scratch pad: temporary text beside the main window, never stored.
// It is modeless and keeps its text while hidden, until the next login.
class TfFiszka : public QDialog {
    Q_OBJECT
public:
    static const QString kFirstLine;
    static const QString kSecondLine;

    explicit TfFiszka(QWidget *parent = nullptr);

    // Menu "Fiszka": shows the pad without blocking the main window.
    void showPad();
    // After each login: empties the pad and puts in the two lines that say
    // what it is for.
    void resetForLogin();

    QPlainTextEdit *MemoFiszka;
    QCheckBox *cbTop;
    QPushButton *SpeedButton3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cbTopClick(bool checked);
};
