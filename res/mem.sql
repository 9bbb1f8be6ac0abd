-- The template memo database "mem.tpl" (SQLite), build 203. Every new memo file is a copy.
-- GUIDs are 38-character upper-case text in braces; dates are local "yyyy-MM-dd HH:mm:ss".
-- keep-in-sync: memo-family-tables (database/ServerSchema.cpp has the server form)
PRAGMA foreign_keys = ON;
-- Pages of 4 KB keep an empty file small: each table and index takes a page. A file that has
-- grown past a megabyte gets pages of 16 KB when it is compacted (database/MemoFilePages.h).
PRAGMA page_size = 4096;
BEGIN;

CREATE TABLE Konfig (
  Build SMALLINT NOT NULL,
  PassProt VARCHAR(128) NOT NULL DEFAULT '-',
  DBID VARCHAR(38),
  Setting VARCHAR(255) NOT NULL DEFAULT ''
);

CREATE TABLE Benutzer (
  ID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY,
  WinUsr VARCHAR(255),
  Fullname VARCHAR(255),
  Setting VARCHAR(255),
  ViewMode SMALLINT,
  TextWrap SMALLINT,
  PageSize VARCHAR(250),
  PageSizeGrd VARCHAR(250),
  PageSizeCode VARCHAR(250),
  TableGrid SMALLINT,
  SuchOption SMALLINT,
  PLT INTEGER,
  LastDataKey VARCHAR(38),
  CanInsDB TINYINT DEFAULT 0,
  CanDelDB TINYINT DEFAULT 0,
  Admin SMALLINT DEFAULT 0,
  Aktiv SMALLINT DEFAULT 1
);
CREATE INDEX WinUsr ON Benutzer (WinUsr);

CREATE TABLE BMPng (
  MemoID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY,
  UsrID VARCHAR(38),
  Png TINYINT DEFAULT 0
);
CREATE INDEX BMPng_FirstUsr ON BMPng (UsrID);

CREATE TABLE Memos (
  ID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY,
  Parent VARCHAR(38),
  Pos SMALLINT,
  Typ TINYINT,
  Titel VARCHAR(255),
  KInf VARCHAR(255) DEFAULT '',
  Clr INTEGER,
  Tag SMALLINT,
  FirstEdit DATETIME DEFAULT (datetime('now', 'localtime')),
  FirstUsr VARCHAR(38),
  LastEdit DATETIME DEFAULT (datetime('now', 'localtime')),
  LastUsr VARCHAR(38),
  MPW VARCHAR(128),
  Del VARCHAR(38)
);
CREATE INDEX Memos_Parent ON Memos (Parent);
CREATE INDEX Memos_Tag ON Memos (Tag);
CREATE INDEX Memos_FirstUsr ON Memos (FirstUsr);
CREATE INDEX Memos_ixDel ON Memos (Del);

CREATE TABLE Memos_Texte (
  MemoID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY,
  RTF BLOB
);

CREATE TABLE Memos_Raw (
  MemoID VARCHAR(38) NOT NULL CONSTRAINT MemoID PRIMARY KEY
    CONSTRAINT Mem2Raw REFERENCES Memos (ID) ON DELETE CASCADE,
  Raw TEXT
);

CREATE TABLE Memos_Links (
  ID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY,
  MemoID VARCHAR(38),
  Pfad TEXT
);
CREATE INDEX Memos_Links_MemoID ON Memos_Links (MemoID);

CREATE TABLE Memos_Rechte (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  MemoID VARCHAR(38),
  GrpID VARCHAR(38),
  UserID VARCHAR(38),
  rEdit SMALLINT DEFAULT 0,
  rRead SMALLINT DEFAULT 0,
  rDel SMALLINT DEFAULT 0,
  rExp SMALLINT DEFAULT 0,
  rChg SMALLINT DEFAULT 0
);
CREATE INDEX Memos_Rechte_MemoID ON Memos_Rechte (MemoID);

CREATE TABLE Memos_Verfall (
  MemoID VARCHAR(38) NOT NULL CONSTRAINT MemoID PRIMARY KEY
    CONSTRAINT Mem2Ver REFERENCES Memos (ID) ON DELETE CASCADE,
  UserID VARCHAR(38) CONSTRAINT Usr2Ver REFERENCES Benutzer (ID) ON DELETE CASCADE,
  Stamp DATETIME DEFAULT (datetime('now', 'localtime')),
  Verfall INTEGER,
  Aktion SMALLINT,
  VInf VARCHAR(255)
);
CREATE INDEX Memos_Verfall_Verf ON Memos_Verfall (Verfall);

CREATE TABLE Memos_Fav (
  MemoID VARCHAR(38) NOT NULL,
  OwnerID VARCHAR(38) NOT NULL,
  Typ TINYINT,
  Bez VARCHAR(255),
  CONSTRAINT PrimaryKey PRIMARY KEY (MemoID, OwnerID)
);

CREATE TABLE Memos_Com (
  ID VARCHAR(38) NOT NULL CONSTRAINT PrimaryKey PRIMARY KEY,
  MemoID VARCHAR(38) NOT NULL CONSTRAINT MemosMemos_Com REFERENCES Memos (ID) ON DELETE CASCADE,
  CInf VARCHAR(255) NOT NULL DEFAULT '',
  FirstEdit DATETIME DEFAULT (datetime('now', 'localtime')),
  FirstUsr VARCHAR(38),
  LastEdit DATETIME DEFAULT (datetime('now', 'localtime')),
  LastUsr VARCHAR(38)
);
CREATE INDEX Memos_Com_MemoID ON Memos_Com (MemoID);
CREATE INDEX Memos_Com_FirstUsr ON Memos_Com (FirstUsr);
CREATE INDEX Memos_Com_LastUsr ON Memos_Com (LastUsr);

CREATE TABLE Memos_KWList (
  ID VARCHAR(38) NOT NULL CONSTRAINT PK PRIMARY KEY,
  Bez VARCHAR(255) NOT NULL CHECK (Bez <> '')
);
CREATE UNIQUE INDEX Memos_KWList_Bez ON Memos_KWList (Bez COLLATE NOCASE);

CREATE TABLE Memos_Keywords (
  MemoID VARCHAR(38) NOT NULL CONSTRAINT MemosMemos_Keywords REFERENCES Memos (ID) ON DELETE CASCADE,
  KeyID VARCHAR(38) NOT NULL
    CONSTRAINT Memos_KWListMemos_Keywords REFERENCES Memos_KWList (ID) ON DELETE CASCADE,
  CONSTRAINT PK PRIMARY KEY (MemoID, KeyID)
);
CREATE INDEX Memos_Keywords_KeyID ON Memos_Keywords (KeyID);

CREATE TABLE Memos_TP (
  MemoID VARCHAR(38) NOT NULL,
  OwnerID VARCHAR(38),
  KeyA INTEGER,
  KeyB INTEGER,
  Format SMALLINT,
  TColor INTEGER,
  IsGlobal SMALLINT DEFAULT 0
);
CREATE INDEX Memos_TP_MemoID ON Memos_TP (MemoID);

INSERT INTO Konfig (Build, PassProt, DBID, Setting) VALUES (203, '-', NULL, '');
INSERT INTO Memos (ID, Parent, Pos, Typ, Titel, KInf)
  VALUES ('{00000001-0000-0000-0000-000000000000}', NULL, 0, 2, 'Memos', '');
INSERT INTO Memos (ID, Parent, Pos, Typ, Titel, KInf)
  VALUES ('{11111111-0000-0000-0000-000000000000}', NULL, 0, 2, 'BIN', '');

COMMIT;
