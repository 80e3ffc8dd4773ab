#pragma once

#include "common/ui/messageseam.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace orvo::test {

// A message seam that answers from a script and remembers what was said.
class ScriptedMessages : public MessageSeam
{
public:
    struct Said
    {
        QString kind; // "info", "confirm", "message", "error"
        QString text;
    };

    void ShowInfo(const QString &text) override;
    bool AskConfirm(const QString &text) override;
    void ShowMessage(const QString &text) override;
    void ShowError(const QString &text) override;
    int ExecDialog(QDialog &dialog) override;

    // Answers of the next questions; with none left the answer is Cancel.
    QList<bool> confirmAnswers;
    // Fills the next dialogs and gives their result; with none left: rejected.
    QList<std::function<int(QDialog &)>> dialogAnswers;

    QList<Said> said;
    QStringList texts() const;
};

} // namespace orvo::test
