/*
 * Sets up the customer grid's second level, the contact-person rows of table linker. Each
 * customer's idnum is matched against linker.idnum, and the rows come with their headings, keyed
 * by linkid and sorted by name. MasterDetailModel receives this description and builds the
 * two-level model from it.
 */
#include "crm/customers/customertreemodel.h"

namespace orvo::crm {

namespace {

DetailRows linkers()
{
    DetailRows rows;
    rows.masterKeyField = QStringLiteral("idnum");
    rows.table = QStringLiteral("linker");
    rows.keyColumn = QStringLiteral("idnum");
    rows.columns = QStringList{"idnum", "personname", "birth", "tel", "handphone", "ftel",
                               "love",  "ocupy",      "email", "web", "bz"};
    rows.labels = QStringList{"编号", "联系人", "生日",     "电话",     "移动电话", "家庭电话",
                              "爱好", "职位",   "电子邮件", "个人网站", "备注信息"};
    rows.heading = QStringLiteral("客户联系人");
    // linkid is not among the labelled columns, so it is listed apart; it is the detail rows' key
    // (detailKey).
    rows.extraColumns = QStringList{"linkid"};
    rows.detailKey = QStringLiteral("linkid");
    rows.orderBy = QStringLiteral("personname");
    return rows;
}

} // namespace

CustomerTreeModel::CustomerTreeModel(TDataSet &customers, TdmMain &dm, QObject *parent)
    : MasterDetailModel(customers, dm, linkers(), parent)
{}

} // namespace orvo::crm
