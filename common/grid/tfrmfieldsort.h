#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvo {

class TDataSet;

// The custom-sort dialog: fields are added to the sort text ascending or
// descending; the text can also be edited by hand.
class TfrmFieldSort : public QDialog
{
    Q_OBJECT
public:
    TfrmFieldSort(const TDataSet &dataSet, const QString &initialSort, QWidget *parent = nullptr);

    QListWidget *lbFields() const { return m_lbFields; }
    QLineEdit *edtSortFields() const { return m_edtSortFields; }
    QPushButton *btnAscending() const { return m_btnAscending; }
    QPushButton *btnDescending() const { return m_btnDescending; }
    QPushButton *btnOK() const { return m_btnOK; }
    QPushButton *btnCancel() const { return m_btnCancel; }

    QString sortText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addSelected(Qt::SortOrder order);

    QListWidget *m_lbFields;
    QLineEdit *m_edtSortFields;
    QPushButton *m_btnAscending;
    QPushButton *m_btnDescending;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;
};

} // namespace orvo
