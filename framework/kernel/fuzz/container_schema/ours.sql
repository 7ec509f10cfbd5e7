CREATE TABLE container(type TEXT NOT NULL);CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL, size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));
INSERT INTO container VALUES('WK3');
INSERT INTO types VALUES(1, 'Vyn Property');
INSERT INTO vals(object, type, size, data) VALUES('Doc', 1, 5000, zeroblob(5000));
