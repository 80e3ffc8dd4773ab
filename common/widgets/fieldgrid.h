#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace orvo {

class MessageSeam;

// The field layout of the edit dialogs: captions and fields in pairs of
// columns, the caption the buddy of its field (so its accelerator reaches
// it), the field columns taking the width.
class FieldGrid
{
public:
    explicit FieldGrid(QWidget *area, int pairs = 2);

    // `span` counts field columns: a field spanning two pairs spans 3.
    void put(int row, int pair, const QString &caption, QWidget *field, int span = 1);
    // The row that takes the height left (a memo).
    void stretchRow(int row);

private:
    QWidget *m_area;
    QGridLayout *m_grid;
};

// A field with its object name, by which tests find it.
template<class Widget>
Widget *Named(Widget *field, const char *name)
{
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// A one-line text field that takes at most `maxLength` characters.
QLineEdit *TextField(QWidget *area, const char *name, int maxLength);

// A check of a dialog that failed: the information box, then the focus on
// the field. Returns false, for `return RefuseField(…);`.
bool RefuseField(MessageSeam &messages, QWidget *field, const char *text);

} // namespace orvo
