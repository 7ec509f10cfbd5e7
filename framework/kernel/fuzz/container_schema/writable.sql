CREATE TABLE container(type TEXT NOT NULL);CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL, size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));
INSERT INTO container VALUES('XYZ');
INSERT INTO types VALUES(1, 'Vyn Property');
INSERT INTO vals(object, type, size, data) VALUES('Doc', 1, 3, 'abc');
PRAGMA writable_schema=ON;
UPDATE sqlite_schema SET sql = replace(sql, 'size INTEGER NOT NULL', 'size INTEGER NOT NULL DEFAULT (zeroblob(100))') WHERE name = 'vals';
