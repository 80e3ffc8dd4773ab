#include "tests/support/scriptedmessages.h"

#include <QDialog>

namespace orvo::test {

void ScriptedMessages::ShowInfo(const QString &text)
{
    said << Said{QStringLiteral("info"), text};
}

bool ScriptedMessages::AskConfirm(const QString &text)
{
    said << Said{QStringLiteral("confirm"), text};
    return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

void ScriptedMessages::ShowMessage(const QString &text)
{
    said << Said{QStringLiteral("message"), text};
}

void ScriptedMessages::ShowError(const QString &text)
{
    said << Said{QStringLiteral("error"), text};
}

int ScriptedMessages::ExecDialog(QDialog &dialog)
{
    return dialogAnswers.isEmpty() ? int(QDialog::Rejected) : dialogAnswers.takeFirst()(dialog);
}

QStringList ScriptedMessages::texts() const
{
    QStringList all;
    for (const Said &s : said)
        all << s.text;
    return all;
}

} // namespace orvo::test
