#pragma once

#include "ui/EditWindow.h"

class QLabel;
class QLineEdit;
class QToolButton;

// The account dialog of user management: name, password typed twice and
// description. It only checks and reports whether it was saved; the caller
// fills it and writes.
class TfUserEdit : public EditWindow {
    Q_OBJECT
public:
    explicit TfUserEdit(QWidget *parent = nullptr);

    // Adding: the name can be typed, all fields start empty.
    void prepareForAdd();
    // Changing: the name is fixed, both password fields hold the stored one.
    void prepareForEdit(const QString &name, const QString &password, const QString &description);


    // The values as typed (stored untrimmed).
    QString name() const;
    QString password() const;
    QString description() const;

    QLabel *tytul;
    QLineEdit *fNAZWA, *fHASLO, *fHASLO2, *fOPIS;
    QToolButton *SpeedButton4;  // &Zapisz
    QToolButton *SpeedButton6;  // &Anuluj

    void SpeedButton4Click();
    void SpeedButton6Click();

protected:
    void prepareShowing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void warn(const QString &text, QLineEdit *field);

};
