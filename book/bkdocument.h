// The workbook of a document: a new document's content (its engine document with one sheet,
// the display database and a workbook of one page) and the workbook shown in the frames of the
// document's views. The workbook's start-up lends both to the shell.
#pragma once

class BKcMViewDSet;
class TKcObject;
class TKcWindow;
class VRDcCNVardle;

// The engine document of a new document with its workbook set up, owned by the document.
TKcObject* BKMakeDocumentContent(VRDcCNVardle* doc);
// The workbook's window fills the frame: for a view the file brought back that has none yet,
// else for a new view of the workbook; the frame shows the workbook's menus.
void BKShowDocument(VRDcCNVardle* doc, TKcWindow* frame);
// The workbook of a document, or null.
BKcMViewDSet* BKDocumentWorkbook(VRDcCNVardle* doc);
// The document a workbook lies in (its first owner that is one), or null.
VRDcCNVardle* BKWorkbookDocument(BKcMViewDSet* book);
