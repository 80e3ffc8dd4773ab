/*
 * Fills a combo box with one column of a table while keeping what it showed. The text is saved
 * before the list is cleared, and rows are read through the shared scratch data set. Afterwards
 * the old text is selected again, also after a refusal.
 */
#include "shared/dictionaries/fillcombo.h"

#include "common/data/dataset.h"
#include "common/data/dberror.h"
#include "common/data/sqlname.h"
#include "common/ui/messageseam.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace orvo {

bool FillComboFromTable(TDataSet &scratch, QComboBox *combo, const QString &table, const QString &column,
                        MessageSeam &messages, const QString &condition, const QVariantList &conditionValues)
{
    // Filling is not a choice of the user: the combo's own change signals stay quiet.
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    combo->clear();
    bool filled = false;
    // The table and column names are spliced into the statement text, not bound, so anything but a
    // plain name is refused before any SQL runs.
    if (!IsPlainSqlName(table) || !IsPlainSqlName(column)) {
        messages.ShowError(QStringLiteral("无效的表名或字段名：%1.%2").arg(table, column));
    } else {
        try {
            QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
            if (!condition.isEmpty())
                sql += QStringLiteral(" WHERE ") + condition;
            scratch.close();
            scratch.setCommandText(sql, conditionValues);
            scratch.open();
            QStringList items;
            for (scratch.first(); !scratch.eof(); scratch.next())
                items << scratch.value(column).toString();
            combo->addItems(items);
            filled = true;
        } catch (const DbError &error) {
            ReportRefusal(messages, error);
        }
    }
    // findText gives -1 when the old text is no longer listed, which leaves no item selected; an
    // editable combo still gets its typed text back.
    combo->setCurrentIndex(combo->findText(text));
    if (combo->isEditable())
        combo->setEditText(text);
    return filled;
}

} // namespace orvo
