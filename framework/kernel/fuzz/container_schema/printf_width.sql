CREATE TABLE container(type TEXT NOT NULL);CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, size INTEGER GENERATED ALWAYS AS (length(data) + length(printf('%.*c', 600000000, 'x')) - 300000000), UNIQUE(object, type));
INSERT INTO container VALUES('WK3');
INSERT INTO types VALUES(1, 'Vyn Property');
INSERT INTO vals(object, type, data) VALUES('Doc', 1, x'0000');
