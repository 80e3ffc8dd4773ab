#pragma once

#include "crm/sales/salestore.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace orvo::crm {

// The lines of the document being edited, kept on the client until the
// document is saved. Below the lines is always one empty row: typing into it
// starts a new line (quantity 1, discount 100, price 0).
class SaleLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Spec, Price, Num, Discount, Total, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<SaleLine> &lines() const { return m_lines; }
    void setLines(const QList<SaleLine> &lines);
    // The empty row below the lines.
    bool isNewRow(int row) const { return row == m_lines.size(); }
    // A chosen product fills the row's name, specification and price (the
    // empty row becomes a line).
    void fillProduct(int row, const QString &name, const QString &spec, const Money &price);
    void removeLine(int row);

signals:
    // The lines or any of their values changed (the footer and the
    // document's total follow).
    void linesChanged();

private:
    SaleLine &lineAt(int row); // starts a line on the empty row
    void lineEdited(int row);

    QList<SaleLine> m_lines;
};

// The cell editors: the product name with its "…" button (which asks for the
// picker), texts limited to their columns, amounts, whole numbers.
class SaleLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void productWanted(int row) const;
};

} // namespace orvo::crm
