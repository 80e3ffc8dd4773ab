#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace orvo {

// A date that may be left out: a check box turns the date on. Unchecked, the
// value is a null QDate, which the binders store as NULL. It starts empty.
class OptionalDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget *parent = nullptr);

    QDate value() const;
    bool isEmpty() const;
    // A null or invalid date empties the field.
    void setValue(const QDate &date);
    void clear();

    QCheckBox *checkBox() const { return m_check; }
    QDateEdit *dateEdit() const { return m_edit; }

signals:
    void valueChanged(const QDate &date);

private:
    void emitValue();

    QCheckBox *m_check;
    QDateEdit *m_edit;
};

} // namespace orvo
