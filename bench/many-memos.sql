-- A memo file of @MEMOS@ memos below 100 folders, as a user's grown file holds them: titles,
-- plain-text copies of some 1,900 characters and stored documents of 900 bytes, ids in random
-- order as the program makes them. Run on a copy of the template (scripts/startup-trace,
-- startup_bench); @MEMOS@ is replaced by the number.
PRAGMA synchronous=OFF;
BEGIN;
CREATE TEMP TABLE prose AS SELECT group_concat(w, ' ') AS t FROM (WITH RECURSIVE n(i) AS (
  SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000)
  SELECT lower(substr(hex(randomblob(5)), 1, 3 + abs(random()) % 7)) AS w FROM n);
CREATE TEMP TABLE folder AS WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n
  WHERE i < 99) SELECT i, printf('{F01DE400-0000-4000-8000-%012d}', i) AS id FROM n;
INSERT INTO Memos (ID, Parent, Pos, Typ, Titel)
  SELECT id, '{00000001-0000-0000-0000-000000000000}', i + 1, 2, 'Folder ' || (i + 1) FROM folder;
CREATE TEMP TABLE hexes AS WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n
  WHERE i < @MEMOS@ - 1) SELECT i, upper(hex(randomblob(16))) AS h FROM n;
CREATE TEMP TABLE memo AS SELECT i, '{' || substr(h, 1, 8) || '-' || substr(h, 9, 4) || '-4'
  || substr(h, 14, 3) || '-8' || substr(h, 18, 3) || '-' || substr(h, 21, 12) || '}' AS id
  FROM hexes;
INSERT INTO Memos (ID, Parent, Pos, Typ, Titel)
  SELECT m.id, f.id, m.i / 100 + 1, 10, 'Memo ' || m.i FROM memo AS m JOIN folder AS f ON f.i = m.i % 100;
INSERT INTO Memos_Raw (MemoID, Raw)
  SELECT id, substr((SELECT t FROM prose), 1 + abs(random()) % 200000, 1900) FROM memo;
INSERT INTO Memos_Texte (MemoID, RTF) SELECT id, randomblob(900) FROM memo;
COMMIT;
