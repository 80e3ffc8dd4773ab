#pragma once

#include "common/data/codetree.h"
#include "common/data/money.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace orvo {
class MessageSeam;
class TDataSet;
class TdmMain;
struct RecordTable;
} // namespace orvo

namespace orvo::crm {

// Product types: three digits a level, three levels, carried by their codes.
// The root of the tree is "所有产品目录" with the code "0".
const CodeScheme &ProductTypeScheme();
const CodeTable &ProductTypeTable();
inline const QString RootTypeCode = QStringLiteral("0");
inline const QString RootTypeCaption = QStringLiteral("所有产品目录");

// One product (a row of productinfo, the picture aside).
struct ProductValues
{
    QString idnum; // set by InsertProduct
    QString type;  // a type code, "0" for the root
    QString prodname;
    QString spec;
    QString unit;
    Money sailprice;
    Money batchprice;
    Money coatprice;
    QString pym;
    QString performence;
    QString factory;
    QString agneter1;
    QString agneter2;
    QString agneter3;
    QString bz;
};

// The product list: headings, money columns, the key; pictures are not read.
void SetUpProductList(TDataSet &list);
// The newest 100 products, the list the screen opens with.
QString NewestProductsStatement();
// Every product (the root), or those filed under exactly this type.
QString ProductsStatement(bool ofOneType);

bool InsertProduct(TdmMain &dm, MessageSeam &messages, ProductValues &values);
bool UpdateProduct(TdmMain &dm, MessageSeam &messages, const ProductValues &values, const QSqlRecord &asRead);
// No log row, as documented; a product gone meanwhile is a failure.
bool DeleteProduct(TdmMain &dm, MessageSeam &messages, const QVariant &idnum);

// What became of a change of the type table; the text to show when not Done.
struct TypeChange
{
    bool done = false;
    QString message;
    QString code; // the code stored, after an insert
};

// The code a new type under `parentCode` ("0" for the root) would get now,
// or the refusal: the third level has no children, a level holds 999.
TypeChange NextTypeCode(TdmMain &dm, const QString &parentCode);
// Takes the next code under the parent and inserts with it in one
// transaction (another workstation's type meanwhile moves it on).
TypeChange InsertType(TdmMain &dm, const QString &parentCode, const QString &name, const QString &remark);
TypeChange UpdateType(TdmMain &dm, const QString &code, const QString &name, const QString &remark);
// A product type as its dialog writes it (the path a value of its history is
// restored through), with the dialog's captions.
RecordTable ProductTypeRecords();
QHash<QString, QString> ProductTypeCaptions();
// Deletes the type and every type below it, all or none; refused for the root.
TypeChange DeleteTypeWithChildren(TdmMain &dm, const QString &code);

// The table the product dialog writes, for restoring a value of its history.
const RecordTable &ProductRecords();

} // namespace orvo::crm
