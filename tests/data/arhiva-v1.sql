-- An archive as the first version of the program left it: one evaluation, saved and
-- then printed, and one unfinished. Statements end with a semicolon at the end of a line.
PRAGMA application_id = 1447841089;
CREATE TABLE fise (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL UNIQUE,
    creata TEXT NOT NULL,
    modificata TEXT NOT NULL,
    stare TEXT NOT NULL CHECK (stare IN ('neterminata', 'salvata')),
    inchisa INTEGER NOT NULL CHECK (inchisa IN (0, 1)),
    nume TEXT NOT NULL,
    prenume TEXT NOT NULL,
    varsta TEXT NOT NULL,
    adresa TEXT NOT NULL,
    tip_handicap TEXT NOT NULL,
    data_completarii TEXT NOT NULL,
    nume_completator TEXT NOT NULL,
    functia_loc_munca TEXT NOT NULL,
    chestionar_sha256 TEXT NOT NULL,
    sectiune_curenta INTEGER NOT NULL,
    intrebare_curenta INTEGER NOT NULL);
CREATE TABLE sectiuni (
    fisa_id INTEGER NOT NULL REFERENCES fise (id) ON DELETE CASCADE,
    nr INTEGER NOT NULL,
    titlu TEXT NOT NULL,
    nr_intrebari INTEGER NOT NULL,
    punctata INTEGER NOT NULL CHECK (punctata IN (0, 1)),
    punctaj INTEGER NOT NULL,
    punctaj_maxim INTEGER NOT NULL,
    procent REAL NOT NULL,
    intrebare_curenta INTEGER NOT NULL,
    PRIMARY KEY (fisa_id, nr));
CREATE TABLE raspunsuri (
    fisa_id INTEGER NOT NULL,
    sectiune INTEGER NOT NULL,
    intrebare INTEGER NOT NULL,
    varianta INTEGER NOT NULL,
    PRIMARY KEY (fisa_id, sectiune, intrebare),
    FOREIGN KEY (fisa_id, sectiune) REFERENCES sectiuni (fisa_id, nr) ON DELETE CASCADE);
CREATE TABLE evenimente (
    fisa_id INTEGER NOT NULL REFERENCES fise (id) ON DELETE CASCADE,
    nr INTEGER NOT NULL,
    tip TEXT NOT NULL CHECK (tip IN ('salvare', 'tiparire')),
    moment TEXT NOT NULL,
    cale TEXT NOT NULL,
    imprimanta TEXT NOT NULL,
    PRIMARY KEY (fisa_id, nr));
CREATE INDEX fise_modificata ON fise (modificata);
CREATE INDEX fise_persoana ON fise (nume, prenume);
CREATE INDEX fise_neterminate ON fise (chestionar_sha256, stare, inchisa);
INSERT INTO fise VALUES (1, '6f1c2a4e-3b7d-4c8e-9a10-2b3c4d5e6f70', '2025-05-02T08:00:00.000Z',
    '2025-05-02T09:30:00.120Z', 'salvata', 1, 'Ștefănescu', 'Ana', '7', 'Iași', 'locomotor',
    '02.05.2025', 'Maria Pop', 'psiholog',
    'a3f1c2d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcdef', 1, 2);
INSERT INTO sectiuni VALUES (1, 0, 'A. Mobilitate', 2, 1, 3, 4, 75.0, 2);
INSERT INTO sectiuni VALUES (1, 1, 'B. Comunicare', 2, 0, 0, 0, 0.0, 1);
INSERT INTO raspunsuri VALUES (1, 0, 0, 1);
INSERT INTO raspunsuri VALUES (1, 0, 1, 2);
INSERT INTO raspunsuri VALUES (1, 1, 0, 0);
INSERT INTO raspunsuri VALUES (1, 1, 1, 3);
INSERT INTO evenimente VALUES (1, 0, 'salvare', '2025-05-02T09:00:00.000Z', '/home/ev/ana.rtf', '');
INSERT INTO evenimente VALUES (1, 1, 'tiparire', '2025-05-02T09:30:00.100Z', '', 'PDF');
INSERT INTO fise VALUES (2, '0d9e8f7a-6b5c-4d3e-8f21-0a1b2c3d4e5f', '2025-06-01T10:00:00.000Z',
    '2025-06-01T10:05:00.000Z', 'neterminata', 0, 'Pop', 'Ion', '', '', '', '', '', '',
    'a3f1c2d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcdef', 0, 0);
PRAGMA user_version = 1;
