/*
 * Holds the sale lines being edited as a table whose last row is always empty, and supplies the
 * editors for its cells. Views read through data and write through setData. A write into the empty
 * row appends a line through lineAt, which puts a fresh empty row below it. Every change then
 * emits linesChanged, so totals shown elsewhere can follow.
 */
#include "crm/sales/salelinesmodel.h"

#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/moneyedit.h"

#include <QBrush>
#include <QLineEdit>
#include <QSpinBox>

namespace orvo::crm {

namespace {

// The longest name or specification a line keeps; the editors and setData both cut at it.
constexpr int TextWidth = 50;
constexpr int LargestCount = 99999999;

} // namespace

int SaleLinesModel::rowCount(const QModelIndex &parent) const
{
    // One more row than there are lines: the empty row at the end.
    return parent.isValid() ? 0 : int(m_lines.size()) + 1;
}

int SaleLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SaleLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titles{"产品名称", "产品型号", "单价", "数量", "折扣(%)", "总价"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return titles.value(section);
    // The row that starts a new line.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && isNewRow(section))
        return QStringLiteral("*");
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant SaleLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Background and alignment are answered before the empty-row test, so the empty row also shows
    // the yellow total cell and right-aligned amounts.
    if (role == Qt::BackgroundRole && index.column() == Total)
        return QBrush(Qt::yellow);
    if (role == Qt::TextAlignmentRole && index.column() >= Price)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (isNewRow(index.row()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const SaleLine &line = m_lines.at(index.row());
    const bool edit = role == Qt::EditRole;
    switch (index.column()) {
    case Name:
        return line.prodname;
    case Spec:
        return line.prodtype;
    case Price:
        // The edit role gives the text an editor starts from, and the display role gives the
        // formatted amount.
        return edit ? line.price.toEditText() : line.price.toDisplayText();
    case Num:
        return line.num;
    case Discount:
        return line.zh;
    case Total:
        // The total is computed each time from price, quantity and discount and is never stored in
        // the line.
        return LineTotal(line).toDisplayText();
    default:
        return {};
    }
}

Qt::ItemFlags SaleLinesModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.column() == Total ? flags : flags | Qt::ItemIsEditable;
}

SaleLine &SaleLinesModel::lineAt(int row)
{
    if (isNewRow(row)) {
        // The empty row at index row becomes the new line, and a new empty row appears after it:
        // with two lines, typing into row 2 makes three lines and inserts row 3.
        beginInsertRows({}, row + 1, row + 1);
        m_lines.append(SaleLine());
        endInsertRows();
    }
    return m_lines[row];
}

void SaleLinesModel::lineEdited(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit linesChanged();
}

bool SaleLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == Total)
        return false;
    const QString text = value.toString().trimmed();
    // Unchanged text on the empty row starts no line.
    if (isNewRow(index.row()) && text.isEmpty())
        return false;
    // Both parses run for every column, but only the one the column needs decides whether the edit
    // is taken; a refused edit leaves the empty row empty because lineAt is never reached.
    bool whole = true;
    const int number = text.toInt(&whole);
    const std::optional<Money> amount = Money::parse(text);
    switch (index.column()) {
    case Price:
        if (!amount)
            return false;
        lineAt(index.row()).price = *amount;
        break;
    case Num:
    case Discount:
        if (!whole)
            return false;
        (index.column() == Num ? lineAt(index.row()).num : lineAt(index.row()).zh) = number;
        break;
    case Name:
        // Names keep their untrimmed text; only the empty-row check above uses the trimmed form.
        lineAt(index.row()).prodname = value.toString().left(TextWidth);
        break;
    case Spec:
        lineAt(index.row()).prodtype = value.toString().left(TextWidth);
        break;
    default:
        return false;
    }
    lineEdited(index.row());
    return true;
}

void SaleLinesModel::setLines(const QList<SaleLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
    emit linesChanged();
}

void SaleLinesModel::fillProduct(int row, const QString &name, const QString &spec, const Money &price)
{
    SaleLine &line = lineAt(row);
    line.prodname = name.left(TextWidth);
    line.prodtype = spec.left(TextWidth);
    line.price = price;
    lineEdited(row);
}

void SaleLinesModel::removeLine(int row)
{
    // Rows out of range, including the empty row, are ignored.
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    emit linesChanged();
}

QWidget *SaleLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    switch (index.column()) {
    case SaleLinesModel::Name: {
        auto *edit = new EllipsisLineEdit(parent);
        edit->setMaxLength(TextWidth);
        const int row = index.row();
        // The row is captured when the editor is made, so the picker request names the row being
        // edited.
        connect(edit, &EllipsisLineEdit::ellipsisClicked, this, [this, row] { emit productWanted(row); });
        return edit;
    }
    case SaleLinesModel::Spec: {
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(TextWidth);
        return edit;
    }
    case SaleLinesModel::Price:
        return new MoneyEdit(parent);
    case SaleLinesModel::Num:
    case SaleLinesModel::Discount: {
        // Neither a discount over 100 nor a quantity below 1 is refused.
        auto *spin = new QSpinBox(parent);
        spin->setRange(-LargestCount, LargestCount);
        return spin;
    }
    default:
        return nullptr;
    }
}

void SaleLineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Spin box values go over as text because setData parses text for every column.
        model->setData(index, QString::number(spin->value()));
        return;
    }
    // Any editor based on QLineEdit hands over its text; other editors write nothing here.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text());
}

} // namespace orvo::crm
