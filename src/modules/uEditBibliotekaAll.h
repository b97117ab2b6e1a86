#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// The entry dialog of the dictionary window: one text (at most 100
// characters) and the hidden additional value. It only checks the text and
// reports whether it was saved; the dictionary window fills it and writes.
class TfEditBibliotekaAll : public QDialog {
    Q_OBJECT
public:
    explicit TfEditBibliotekaAll(QWidget *parent = nullptr);

    // Shows the dialog modally with the caption (the dictionary's plural
    // name), the field label (its singular name) and the two values; true
    // when saved.
    bool execute(const QString &caption, const QString &label, const QString &opis, const QString &dodatkowe);
    bool saved() const { return m_saved; }

    // As typed: the text is stored untrimmed.
    QString opis() const;
    QString dodatkowe() const;

    QLabel *LOpisPola1, *LOpisPola2;
    QLineEdit *FOpis, *FUzup1;
    QToolButton *SpeedButton1;  // &Zapisz
    QToolButton *SpeedButton2;  // &Anuluj

    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_saved = false;
};
