#include "crm/customers/customertreemodel.h"

namespace orvo::crm {

namespace {

DetailSpec linkers()
{
    DetailSpec spec;
    spec.masterKeyField = QStringLiteral("idnum");
    spec.table = QStringLiteral("linker");
    spec.keyColumn = QStringLiteral("idnum");
    spec.columns = QStringList{"idnum", "personname", "birth", "tel", "handphone", "ftel",
                               "love",  "ocupy",      "email", "web", "bz"};
    spec.labels = QStringList{"编号", "联系人", "生日",     "电话",     "移动电话", "家庭电话",
                              "爱好", "职位",   "电子邮件", "个人网站", "备注信息"};
    spec.heading = QStringLiteral("客户联系人");
    spec.extraColumns = QStringList{"linkid"};
    spec.orderBy = QStringLiteral("personname");
    return spec;
}

} // namespace

CustomerTreeModel::CustomerTreeModel(TDataSet &customers, TdmMain &dm, QObject *parent)
    : MasterDetailModel(customers, dm, linkers(), parent)
{}

} // namespace orvo::crm
