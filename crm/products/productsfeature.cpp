/*
 * Registers the product screen with the main frame: a main command that opens it, side-bar
 * commands that open it and hand back the screen's own action of the same id, and a jump that
 * opens it on one product. Every path goes through openProducts, so the screen exists before any
 * of its commands or records are used.
 */
#include "crm/products/productsfeature.h"

#include "crm/products/tfrmprodman.h"
#include "common/frame/listjumps.h"
#include "common/frame/tmainframe.h"

namespace orvo::crm {

namespace {

Tfrmprodman *openProducts(TMainFrame &main)
{
    return OpenListScreen<Tfrmprodman>(main, QStringLiteral("产品管理"));
}

} // namespace

void RegisterProducts(TMainFrame &main)
{
    // The lambdas capture main by reference, so main must outlive every command and jump
    // registered here.
    main.connectCommand(QStringLiteral("products"), [&main] { openProducts(main); });
    // "自定义显示字段" in the side bar does what its caption says.
    main.connectScreenCommands({{QStringLiteral("products.add"), QStringLiteral("add")},
                                {QStringLiteral("products.modify"), QStringLiteral("modify")},
                                {QStringLiteral("products.delete"), QStringLiteral("delete")},
                                {QStringLiteral("products.query"), QStringLiteral("query")},
                                {QStringLiteral("products.printDetail"), QStringLiteral("printDetail")},
                                {QStringLiteral("products.printList"), QStringLiteral("printList")},
                                {QStringLiteral("products.displayFields"), QStringLiteral("displayFields")}},
                               [&main](const QString &id) { return openProducts(main)->commandAction(id); });
    // The jump opens the screen first, then asks it to show the product with the given number.
    main.navigator().registerJump(Jumps::Products, [&main](const QVariant &number) {
        openProducts(main)->showRecord(number);
    });
}

} // namespace orvo::crm
