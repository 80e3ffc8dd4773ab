#pragma once

#include <QDate>
#include <QString>

namespace orvo {

class TDataSet;

// Keys of new business records: the table's numeric maximum plus one, with
// leading zeros to the key's width (a longer result is written in full, and
// the insert that uses it is refused by the column). The data set is the
// caller's scratch set; it is left open on the one-row MAX result.
//
// Called inside the transaction that inserts with the number, a generator
// makes concurrent savers of its series wait until the one before them has
// committed, so no two of them get the same number (InsertWithNewNumber).
void NewCustomerNo(TDataSet &scratch, QString &number);
void NewLinkerNo(TDataSet &scratch, QString &number);
void NewActivityNo(TDataSet &scratch, QString &number);
void NewProductNo(TDataSet &scratch, QString &number);
void NewContractNo(TDataSet &scratch, QString &number);
// Employees: eight digits, "00000001" first.
void GetNewEmployeeID(TDataSet &scratch, QString &number);

// Today's date (yyyymmdd) and a four-digit serial: one past the highest
// serial stored under today's date, 0001 for the day's first number.
void NewServiceNo(TDataSet &scratch, QString &number, const QDate &today = QDate::currentDate());
void NewFeeNo(TDataSet &scratch, QString &number, const QDate &today = QDate::currentDate());
// Sales documents: the same rule (GetNewID), the serial read from the
// numbers themselves, so a document saved just after midnight starts the
// new day's series whatever date it was begun on.
void NewSaleNo(TDataSet &scratch, QString &number, const QDate &today = QDate::currentDate());

// The address book's groups, categories and entries: integers, one past the
// highest of every owner's book.
int NewBookGroupNo(TDataSet &scratch);
int NewBookCategoryNo(TDataSet &scratch);
int NewBookEntryNo(TDataSet &scratch);

// The arithmetic of the generators, for callers that already hold the
// maximum (for a dated number: the maximum under today's date).
QString NextFixedWidthNumber(const QVariant &maxId, int width);
QString NextDatedNumber(const QVariant &maxId, const QDate &today);

} // namespace orvo
