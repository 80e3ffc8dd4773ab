/*
 * Imports customers from a file in steps, then undoes whole imports. chooseFile and openFile pick
 * a file and list its sheets. readFile parses the file into m_parsed with either the saved mapping
 * or the user's mapping. dryRun plans every row against existing customers and shows each outcome,
 * and runImport writes only while that plan is still current. m_planned is the shared gate: a
 * reread, a change of match key and a change of any column's field each clear it and disable
 * Import. UndoCustomerImportChosen lists earlier import batches and undoes the chosen one.
 */
#include "crm/customers/tfrmcustomerimport.h"

#include "common/data/dberror.h"
#include "common/frame/permissions.h"
#include "common/transfer/tablesource.h"
#include "common/transfer/xlsxsource.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvo::crm {

namespace {

// The first entry of every mapping combo carries data -1, which mappingChosen and dryRun treat as
// a column that is not imported.
const QString NotMapped = QStringLiteral("（不导入）");

// Background for both cells of an outcome row, one colour per outcome. A value outside the four
// returns an invalid QColor.
QColor OutcomeColour(RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::New:
        return QColor(0xE8, 0xF5, 0xE9);
    case RowOutcome::Update:
        return QColor(0xE3, 0xF2, 0xFD);
    case RowOutcome::Unchanged:
        return QColor(Qt::white);
    case RowOutcome::Refused:
        return QColor(0xFF, 0xEB, 0xEE);
    }
    return {};
}

} // namespace

TfrmCustomerImport::TfrmCustomerImport(TdmMain &dm, MessageSeam &messages, const Permissions &permissions, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
    , m_permissions(permissions)
    , m_edtFile(new QLineEdit(this))
    , m_cbSheet(new QComboBox(this))
    , m_cbEncoding(new QComboBox(this))
    , m_cbMatch(new QComboBox(this))
    , m_mapping(new QTableWidget(0, 2, this))
    , m_outcomes(new QTableWidget(0, 2, this))
    , m_counts(new QLabel(this))
    , m_chkSaveMapping(new QCheckBox(QStringLiteral("保存列的对应关系，下次导入时使用"), this))
    , m_btnDryRun(new QPushButton(QStringLiteral("试导入(&P)"), this))
    , m_btnImport(new QPushButton(QStringLiteral("导入(&I)"), this))
{
    setWindowTitle(QStringLiteral("导入客户信息"));
    resize(900, 620);
    m_edtFile->setReadOnly(true);
    auto *btnFile = new QPushButton(QStringLiteral("选择文件…"), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_edtFile, 1);
    fileRow->addWidget(btnFile);
    // Each item carries its enum value as data, which openSource and matchKey read back with
    // toInt.
    m_cbEncoding->addItem(QStringLiteral("自动识别"), int(TextEncoding::Detect));
    m_cbEncoding->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    m_cbEncoding->addItem(QStringLiteral("GB18030（GBK）"), int(TextEncoding::Gb18030));
    m_cbMatch->addItem(QStringLiteral("客户名称"), int(MatchKey::Name));
    m_cbMatch->addItem(QStringLiteral("编号"), int(MatchKey::Number));
    m_cbMatch->addItem(QStringLiteral("电话"), int(MatchKey::Phone));
    m_cbMatch->addItem(QStringLiteral("电子邮件"), int(MatchKey::Email));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("文件："), fileRow);
    form->addRow(QStringLiteral("工作表："), m_cbSheet);
    form->addRow(QStringLiteral("文本编码："), m_cbEncoding);
    form->addRow(QStringLiteral("按此匹配已有客户："), m_cbMatch);

    m_mapping->setHorizontalHeaderLabels({QStringLiteral("文件中的列"), QStringLiteral("导入为")});
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->verticalHeader()->hide();
    m_outcomes->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("结果")});
    m_outcomes->horizontalHeader()->setStretchLastSection(true);
    m_outcomes->verticalHeader()->hide();
    m_outcomes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *split = new QSplitter(this);
    split->addWidget(m_mapping);
    split->addWidget(m_outcomes);
    split->setStretchFactor(1, 2);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_btnDryRun, QDialogButtonBox::ActionRole);
    buttons->addButton(m_btnImport, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    // Both buttons start disabled. Dry run waits for a file with headers (readFile), and Import
    // waits for a current dry run that adds or updates something (showOutcomes).
    m_btnImport->setEnabled(false);
    m_btnDryRun->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(split, 1);
    layout->addWidget(m_counts);
    layout->addWidget(m_chkSaveMapping);
    layout->addWidget(buttons);
    m_chkSaveMapping->setChecked(true);

    connect(btnFile, &QPushButton::clicked, this, &TfrmCustomerImport::chooseFile);
    connect(m_btnDryRun, &QPushButton::clicked, this, &TfrmCustomerImport::dryRun);
    connect(m_btnImport, &QPushButton::clicked, this, &TfrmCustomerImport::runImport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A choice changed after the dry run asks for a new one before importing.
    auto stale = [this] {
        m_planned = false;
        m_btnImport->setEnabled(false);
    };
    connect(m_cbMatch, &QComboBox::currentIndexChanged, this, stale);
    connect(m_mapping, &QTableWidget::cellChanged, this, stale);
    // Changing the sheet or the encoding rereads the file with the saved mapping, so the user's
    // column choices are discarded.
    connect(m_cbSheet, &QComboBox::activated, this, [this] { readFile(false); });
    connect(m_cbEncoding, &QComboBox::activated, this, [this] { readFile(false); });
}

void TfrmCustomerImport::chooseFile()
{
    FileChoice choice;
    choice.caption = QStringLiteral("选择要导入的文件");
    choice.filters = QStringLiteral("表格和文本 (*.xlsx *.csv *.txt);;所有文件 (*)");
    // An empty path (the chooser was cancelled) leaves the dialog as it was.
    const QString path = ChooseFile(m_messages, this, choice);
    if (!path.isEmpty())
        openFile(path);
}

void TfrmCustomerImport::openFile(const QString &path)
{
    m_edtFile->setText(path);
    m_cbSheet->clear();
    try {
        // The sheets of a workbook, to choose from.
        if (QFile file(path); file.open(QIODevice::ReadOnly) && file.read(4) == "PK\x03\x04")
            m_cbSheet->addItems(XlsxSource(path).sheetNames());
    } catch (const TransferError &error) {
        // On a workbook error the new path stays shown with an empty sheet list, but nothing is
        // reread, so the previous parse and grids remain.
        m_messages.ShowError(error.text());
        return;
    }
    // A workbook offers sheets but no encoding choice; a text file offers the reverse.
    m_cbSheet->setEnabled(m_cbSheet->count() > 0);
    m_cbEncoding->setEnabled(m_cbSheet->count() == 0);
    readFile(false);
}

std::unique_ptr<TableSource> TfrmCustomerImport::openSource()
{
    SourceOptions options;
    options.sheet = m_cbSheet->currentText();
    options.encoding = TextEncoding(m_cbEncoding->currentData().toInt());
    return OpenTableSource(m_edtFile->text(), options);
}

bool TfrmCustomerImport::readFile(bool withUserMapping)
{
    // Any reread invalidates an earlier dry run, so the plan flag, the Import button, the outcome
    // rows and the counts are reset before anything else.
    m_planned = false;
    m_btnImport->setEnabled(false);
    m_outcomes->setRowCount(0);
    m_counts->clear();
    // With no file chosen the method returns false, which also stops dryRun.
    if (m_edtFile->text().isEmpty())
        return false;
    // The range is 0 to 1000 and the dialog appears only after 500 ms. step returns false once
    // Cancel is pressed, which lets the parsers stop early.
    QProgressDialog progress(QStringLiteral("正在读取文件……"), QStringLiteral("取消"), 0, 1000, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const auto step = [&progress](int done) {
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    try {
        std::unique_ptr<TableSource> source = openSource();
        // With the user's mapping the file is parsed again by ReparseCustomerFile. Otherwise
        // ReadCustomerFile starts from the mapping saved for the customer import kind.
        const ImportMapping chosen = withUserMapping ? mappingChosen() : ImportMapping();
        m_parsed = withUserMapping ? ReparseCustomerFile(m_dm, *source, chosen, step)
                                   : ReadCustomerFile(m_dm, *source, ReadSavedMapping(CustomerImportKind, CustomerImportFields()), step);
    } catch (const TransferError &error) {
        // A failed read leaves an empty parse. A file error also redraws the mapping grid with no
        // rows, while a database error leaves the grid as it was.
        m_parsed = {};
        progress.reset();
        m_messages.ShowError(error.text());
        fillMapping();
        return false;
    } catch (const DbError &error) {
        m_parsed = {};
        progress.reset();
        m_messages.ShowError(error.serverText());
        return false;
    }
    progress.reset();
    if (progress.wasCanceled()) {
        m_parsed = {};
        fillMapping();
        return false;
    }
    // After a reread with the user's mapping the grid keeps the user's combos; only a fresh read
    // redraws it from the parse.
    if (!withUserMapping)
        fillMapping();
    // Problems found while reading are reported but do not stop the read.
    if (!m_parsed.problems.isEmpty())
        m_messages.ShowMessage(m_parsed.problems.join(u'\n'));
    // Dry run becomes available only when the file yielded at least one column header.
    m_btnDryRun->setEnabled(!m_parsed.mapping.headers.isEmpty());
    return true;
}

void TfrmCustomerImport::fillMapping()
{
    // Blocks cellChanged while rebuilding so that filling doesn't fire the stale handler. Combo
    // changes never raise cellChanged, so each combo gets its own connection below.
    const QSignalBlocker blocker(m_mapping);
    const QList<ImportFieldSpec> &fields = CustomerImportFields();
    m_mapping->setRowCount(int(m_parsed.mapping.headers.size()));
    for (int column = 0; column < m_parsed.mapping.headers.size(); ++column) {
        // The first cell shows SheetColumnName(column), two spaces, then the header text, and it
        // cannot be edited.
        auto *header = new QTableWidgetItem(QStringLiteral("%1  %2").arg(SheetColumnName(column), m_parsed.mapping.headers.at(column)));
        header->setFlags(header->flags() & ~Qt::ItemIsEditable);
        m_mapping->setItem(column, 0, header);
        auto *choice = new QComboBox(m_mapping);
        choice->addItem(NotMapped, -1);
        for (int f = 0; f < fields.size(); ++f)
            choice->addItem(fields.at(f).heading, f);
        // Item data is -1 or an index into CustomerImportFields. A column missing from
        // fieldOfColumn defaults to -1, which selects NotMapped.
        choice->setCurrentIndex(choice->findData(m_parsed.mapping.fieldOfColumn.value(column, -1)));
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            m_planned = false;
            m_btnImport->setEnabled(false);
        });
        m_mapping->setCellWidget(column, 1, choice);
    }
    m_mapping->resizeColumnToContents(0);
}

ImportMapping TfrmCustomerImport::mappingChosen() const
{
    // Starts from the parsed mapping and replaces each column's field with its combo's data. A row
    // without a combo keeps the parsed value.
    ImportMapping mapping = m_parsed.mapping;
    for (int column = 0; column < mapping.fieldOfColumn.size(); ++column)
        if (auto *choice = qobject_cast<QComboBox *>(m_mapping->cellWidget(column, 1)))
            mapping.fieldOfColumn[column] = choice->currentData().toInt();
    return mapping;
}

MatchKey TfrmCustomerImport::matchKey() const
{
    return MatchKey(m_cbMatch->currentData().toInt());
}

void TfrmCustomerImport::dryRun()
{
    const ImportMapping chosen = mappingChosen();
    // Refuses two columns aimed at one field. For example, choices [2, -1, 2] become [2, 2] after
    // dropping -1, and their set has size 1 rather than 2.
    QList<int> fields = chosen.fieldOfColumn;
    fields.removeAll(-1);
    if (QSet<int>(fields.cbegin(), fields.cend()).size() != fields.size()) {
        m_messages.ShowMessage(QStringLiteral("有两列导入为同一个字段，请改正对应关系。"));
        return;
    }
    // Rereads the file under the chosen mapping so the planned rows reflect it. readFile clears
    // m_planned, which is set again only when planning succeeds.
    if (!readFile(true))
        return;
    try {
        showOutcomes(PlanCustomerImport(m_dm, m_parsed.rows, matchKey()));
        m_planned = true;
    } catch (const DbError &error) {
        // After a database error m_planned stays false, so Import cannot run on this attempt.
        m_messages.ShowError(error.serverText());
    }
}

void TfrmCustomerImport::showOutcomes(const ImportCounts &counts)
{
    m_outcomes->setRowCount(int(m_parsed.rows.size()));
    for (int i = 0; i < m_parsed.rows.size(); ++i) {
        const PlannedRow &row = m_parsed.rows.at(i);
        const QString text = OutcomeText(row);
        auto *number = new QTableWidgetItem(QString::number(row.fileRow));
        // Keeps the text after the first full-width colon. Without a colon, indexOf gives -1 and
        // mid(0) keeps the whole text.
        auto *outcome = new QTableWidgetItem(text.mid(text.indexOf(u'：') + 1));
        number->setBackground(OutcomeColour(row.outcome));
        outcome->setBackground(OutcomeColour(row.outcome));
        m_outcomes->setItem(i, 0, number);
        m_outcomes->setItem(i, 1, outcome);
    }
    m_outcomes->resizeColumnToContents(0);
    m_counts->setText(QStringLiteral("新增 %1 条，更新 %2 条，不变 %3 条，拒绝 %4 条")
                          .arg(counts.added)
                          .arg(counts.updated)
                          .arg(counts.unchanged)
                          .arg(counts.refused));
    // Import is offered only when the plan adds or updates at least one row.
    m_btnImport->setEnabled(counts.added + counts.updated > 0);
}

void TfrmCustomerImport::runImport()
{
    // This guards a direct call as well as a click while no dry run is current.
    if (!m_planned) {
        m_messages.ShowMessage(QStringLiteral("请先试导入，看过每一行的结果后再导入。"));
        return;
    }
    // The first permission code the rows need that the operator lacks is named, and nothing is
    // written.
    for (const QString &code : CustomerImportCodes(m_parsed.rows))
        if (!m_permissions.holds(code)) {
            m_messages.ShowMessage(QStringLiteral("没有执行该操作的权限（%1），不能导入。").arg(code));
            return;
        }
    // Refused rows are counted so the user agrees to skip them before anything is written.
    const int refused = int(std::count_if(m_parsed.rows.cbegin(), m_parsed.rows.cend(),
                                          [](const PlannedRow &row) { return row.outcome == RowOutcome::Refused; }));
    if (refused > 0
        && !m_messages.AskConfirm(QStringLiteral("有%1行不能导入，只导入其余的行吗？").arg(refused)))
        return;
    try {
        // Only the file's name, without its folder, is passed along with the rows and the match
        // key.
        const ImportCounts counts = ApplyCustomerImport(m_dm, m_parsed.rows, matchKey(), QFileInfo(m_edtFile->text()).fileName());
        m_batch = counts.batch;
        showOutcomes(counts);
        m_btnImport->setEnabled(false);
        // A written plan is spent, so a further import needs a new dry run.
        m_planned = false;
        if (m_chkSaveMapping->isChecked())
            SaveMapping(CustomerImportKind, CustomerImportFields(), m_parsed.mapping);
        m_messages.ShowInfo(QStringLiteral("导入完成：新增%1条，更新%2条。").arg(counts.added).arg(counts.updated));
    } catch (const DbError &error) {
        m_messages.ShowError(QStringLiteral("导入失败，没有写入任何记录：%1").arg(RefusalText(error)));
    }
}

// Reads the batches of the customer import kind, lists them, and undoes the chosen batch after a
// confirmation. It returns false on a read error, an empty list, a cancel, no selection, a
// declined question or a failed undo.
bool UndoCustomerImportChosen(TdmMain &dm, MessageSeam &messages, QWidget *parent)
{
    QList<ImportBatchInfo> batches;
    try {
        batches = ReadImportBatches(dm, CustomerImportKind);
    } catch (const DbError &error) {
        messages.ShowError(error.serverText());
        return false;
    }
    if (batches.isEmpty()) {
        messages.ShowMessage(QStringLiteral("还没有导入过客户信息。"));
        return false;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("撤销导入"));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstbatches"));
    for (const ImportBatchInfo &batch : std::as_const(batches)) {
        // Each entry shows the batch number, time, czy, file name, and the added and updated
        // counts, with a mark when the batch has already been undone.
        auto *item = new QListWidgetItem(QStringLiteral("%1  %2  %3  %4：新增%5条，更新%6条%7")
                                             .arg(batch.number)
                                             .arg(batch.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")), batch.czy, batch.fileName)
                                             .arg(batch.added)
                                             .arg(batch.updated)
                                             .arg(batch.undone ? QStringLiteral("（已撤销）") : QString()),
                                         list);
        // The batch number stored here is what gets undone, not the row position. Batches already
        // undone are disabled so they can't be chosen again.
        item->setData(Qt::UserRole, batch.number);
        if (batch.undone)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("选择要撤销的导入：")));
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(640, 320);
    // Cancel, no current item, or a current item that is disabled (already undone) all end without
    // any change.
    if (messages.ExecDialog(dialog) != QDialog::Accepted || !list->currentItem()
        || !(list->currentItem()->flags() & Qt::ItemIsEnabled))
        return false;
    const int batch = list->currentItem()->data(Qt::UserRole).toInt();
    if (!messages.AskConfirm(QStringLiteral("撤销第%1次导入：删除它新增的客户和联系人，恢复它更新的字段（之后又被修改过的除外）。继续吗？").arg(batch)))
        return false;
    try {
        const UndoOutcome outcome = UndoCustomerImport(dm, batch);
        QString text = QStringLiteral("已撤销：删除%1条记录，恢复%2个字段。").arg(outcome.removed).arg(outcome.restored);
        // At most 20 kept items are listed. With 35 kept, the first 20 are shown followed by a
        // line giving the total of 35.
        if (!outcome.kept.isEmpty())
            text += QStringLiteral("\n以下保留未动：\n") + outcome.kept.mid(0, 20).join(u'\n')
                    + (outcome.kept.size() > 20 ? QStringLiteral("\n……共%1项").arg(outcome.kept.size()) : QString());
        messages.ShowInfo(text);
        return true;
    } catch (const DbError &error) {
        messages.ShowError(QStringLiteral("撤销失败，没有改动任何记录：%1").arg(RefusalText(error)));
        return false;
    }
}

} // namespace orvo::crm
