#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace orvo {

class DbError;

// Every message box and every modal dialog goes through this seam, so that a
// test can answer them without a person. Captions are the application title.
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;

    // Information icon, OK.
    virtual void ShowInfo(const QString &text) = 0;
    // Question icon, OK and Cancel with Cancel the default; true for OK.
    virtual bool AskConfirm(const QString &text) = 0;
    // The plain message: OK, no icon.
    virtual void ShowMessage(const QString &text) = 0;
    // The error box with the text of the error.
    virtual void ShowError(const QString &text) = 0;
    // Shows a dialog modally; returns its result code.
    virtual int ExecDialog(QDialog &dialog) = 0;
};

// The seam of the running program: real message boxes over `parent`.
class WidgetMessageSeam : public MessageSeam
{
public:
    explicit WidgetMessageSeam(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }

    void ShowInfo(const QString &text) override;
    bool AskConfirm(const QString &text) override;
    void ShowMessage(const QString &text) override;
    void ShowError(const QString &text) override;
    int ExecDialog(QDialog &dialog) override;

private:
    QWidget *m_parent;
};

// Where a refusal's documented text is shown.
enum class RefusalBox { Info, Plain };

// Reports a statement the server refused: the user gets the documented
// `userText` (information box or plain message); the server's own reason
// always goes to the error output, so that it is not lost.
void ReportRefusal(MessageSeam &messages, const DbError &error, const QString &userText,
                   RefusalBox box = RefusalBox::Info);
// For a refusal without a documented text: RefusalText() in the error box
// (a duplicate key or a text too long said plainly, the server's reason
// otherwise), and the server's text in the error output as above.
void ReportRefusal(MessageSeam &messages, const DbError &error);

// The application title used as the caption of message boxes.
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

} // namespace orvo
