#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The search window of the browse grids: a text and "Znajdź następny".
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *textField() const { return m_text; }

signals:
    void findNext(const QString &text);

private:
    QLineEdit *m_text;
    QPushButton *m_next;
};
