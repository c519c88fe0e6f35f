#include <QTest>
class TestChestionar : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestChestionar)
#include "test_chestionar.moc"
