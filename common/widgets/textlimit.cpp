#include "common/widgets/textlimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace orvo {

namespace {

// The document tells where text went in (contentsChange) before the edit
// tells that it changed (textChanged); the excess is cut in the latter, once
// the document has finished the change.
class TextLimiter : public QObject
{
public:
    TextLimiter(QPlainTextEdit *edit, int maxLength)
        : QObject(edit)
        , m_edit(edit)
        , m_maxLength(maxLength)
    {
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { m_insertedEnd = position + added; });
        connect(edit, &QPlainTextEdit::textChanged, this, &TextLimiter::cutExcess);
    }

private:
    void cutExcess()
    {
        // characterCount() counts the closing paragraph separator too.
        const int excess = m_edit->document()->characterCount() - 1 - m_maxLength;
        if (excess <= 0)
            return;
        const int end = qBound(excess, m_insertedEnd, m_edit->document()->characterCount() - 1);
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    QPlainTextEdit *m_edit;
    int m_maxLength;
    int m_insertedEnd = 0;
};

} // namespace

void LimitTextLength(QPlainTextEdit *edit, int maxLength)
{
    Q_ASSERT(maxLength > 0);
    new TextLimiter(edit, maxLength);
}

} // namespace orvo
