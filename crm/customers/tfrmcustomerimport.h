#pragma once

#include "crm/customers/customerimport.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QCheckBox;

namespace orvo {
class MessageSeam;
class Permissions;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

// "导入…" of the customer screen: a file (.xlsx or CSV), its sheet or
// encoding, the key records are matched by, the file's columns as fields
// (changed by the user and kept for next time), then a dry run with each
// row's outcome and reason, and only on "导入" the import itself.
class TfrmCustomerImport : public QDialog
{
    Q_OBJECT
public:
    TfrmCustomerImport(TdmMain &dm, MessageSeam &messages, const Permissions &permissions, QWidget *parent = nullptr);

    // For a test or a start with a file already chosen.
    void openFile(const QString &path);
    QPushButton *btnDryRun() const { return m_btnDryRun; }
    QPushButton *btnImport() const { return m_btnImport; }
    QComboBox *cbMatch() const { return m_cbMatch; }
    QTableWidget *mappingGrid() const { return m_mapping; }
    QTableWidget *outcomeGrid() const { return m_outcomes; }
    QLabel *countsLabel() const { return m_counts; }
    // The batch written by the last import, 0 when none.
    int importedBatch() const { return m_batch; }

private slots:
    void chooseFile();
    void dryRun();
    void runImport();

private:
    std::unique_ptr<TableSource> openSource();
    bool readFile(bool withUserMapping);
    void fillMapping();
    ImportMapping mappingChosen() const;
    void showOutcomes(const ImportCounts &counts);
    MatchKey matchKey() const;

    TdmMain &m_dm;
    MessageSeam &m_messages;
    const Permissions &m_permissions;
    QLineEdit *m_edtFile;
    QComboBox *m_cbSheet;
    QComboBox *m_cbEncoding;
    QComboBox *m_cbMatch;
    QTableWidget *m_mapping;
    QTableWidget *m_outcomes;
    QLabel *m_counts;
    QCheckBox *m_chkSaveMapping;
    QPushButton *m_btnDryRun;
    QPushButton *m_btnImport;
    ParsedFile m_parsed;
    bool m_planned = false;
    int m_batch = 0;
};

// "撤销导入": the customer imports, newest first; the one chosen is undone
// after a question, and what stayed is named. True when one was undone.
bool UndoCustomerImportChosen(TdmMain &dm, MessageSeam &messages, QWidget *parent);

} // namespace orvo::crm
