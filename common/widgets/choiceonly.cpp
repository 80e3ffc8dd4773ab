#include "common/widgets/choiceonly.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace orvo {

namespace {

bool isTyping(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// In the open list, typed letters would jump to a matching item.
class NoTypingInList : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isTyping(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// A click on the read-only text opens the list, as on a plain drop-down list.
class OpenListOnClick : public QObject
{
public:
    explicit OpenListOnClick(QComboBox *combo)
        : QObject(combo)
        , m_combo(combo)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_combo->isEnabled()) {
            m_combo->showPopup();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_combo;
};

// Keys that only move around or open the calendar; every other key would
// change the date.
bool isCalendarKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_F4:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    case Qt::Key_Down:
        return event->modifiers() & Qt::AltModifier;
    default:
        return false;
    }
}

class CalendarOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!isCalendarKey(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MakeChoiceOnly(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    QLineEdit *text = combo->lineEdit();
    text->setReadOnly(true);
    text->setContextMenuPolicy(Qt::NoContextMenu);
    text->setAcceptDrops(false);
    text->installEventFilter(new OpenListOnClick(combo));
    combo->view()->installEventFilter(new NoTypingInList(combo));
}

void MakeCalendarOnly(QDateEdit *edit)
{
    edit->setCalendarPopup(true);
    edit->setAcceptDrops(false);
    edit->installEventFilter(new CalendarOnly(edit));
}

} // namespace orvo
