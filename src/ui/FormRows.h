#pragma once

#include <QString>
#include <Qt>

class QGridLayout;
class QLabel;
class QWidget;

// The label-and-field rows of an edit window's grid: the label in the first
// column (the field its buddy), the field, and beside a list its "[...]"
// and "X" buttons. A field without buttons takes their columns as well.
class FormRows {
public:
    // `fieldColumns`: the columns a field with buttons spans;
    // `buttonAlignment`: where the buttons stand in their cells.
    FormRows(QWidget *owner, QGridLayout *grid, int fieldColumns = 1, Qt::Alignment buttonAlignment = {});

    // A row; returns its label.
    QLabel *add(const QString &label, QWidget *field, QWidget *open = nullptr, QWidget *clear = nullptr);
    // The label of a row the window lays out itself (then nextRow()).
    QLabel *label(const QString &text, QWidget *buddy);
    int row() const { return m_row; }
    int nextRow() { return m_row++; }

private:
    QWidget *m_owner;
    QGridLayout *m_grid;
    int m_fieldColumns;
    Qt::Alignment m_buttonAlignment;
    int m_row = 0;
};
