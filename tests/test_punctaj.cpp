#include <QTest>
class TestPunctaj : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestPunctaj)
#include "test_punctaj.moc"
