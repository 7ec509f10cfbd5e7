// The criteria matrix a tree has attached, read and changed through the tree; each call answers
// kQbbFailed when the matrix call under it fails (no matrix attached included).
#include "query/qbbtree.h"

#include "core/dbase/dqc/dqc.h"

namespace {

uint32_t Answer(uint32_t dqc) { return dqc ? uint32_t(kQbbFailed) : 0u; }

}  // namespace

uint32_t QbbAttachMatrix(QbbTree* tree, uint32_t matrix)
{
    if (!tree) return kQbbNoBlock;
    tree->matrix = matrix;
    return 0;
}

uint32_t QbbDetachMatrix(QbbTree* tree) { return QbbAttachMatrix(tree, 0); }

uint32_t QbbCreateMatrix(uint32_t tag, uint32_t* handle, uint32_t rows, uint32_t columns)
{
    return Answer(DQC_CreateMatrix(tag, handle, rows, columns));
}

uint32_t QbbMatrixInfo(const QbbTree* tree, uint32_t* tag, uint32_t* rows, uint32_t* columns)
{
    if (!tree) return kQbbNoBlock;
    uint32_t rowRoom = 0, columnRoom = 0;
    return Answer(DQC_GetMatrixInfo(tree->matrix, tag, rows, columns, &rowRoom, &columnRoom));
}

uint32_t QbbCellInfo(const QbbTree* tree, uint32_t row, uint32_t column, uint32_t* type, uint32_t* length)
{
    if (!tree) return kQbbNoBlock;
    return Answer(DQC_GetCellInfo(tree->matrix, row, column, type, length));
}

uint32_t QbbGetCell(const QbbTree* tree, uint32_t row, uint32_t column, uint32_t size, uint32_t* type,
                    void* buffer, uint32_t* length)
{
    if (!tree) return kQbbNoBlock;
    return Answer(DQC_GetCell(tree->matrix, row, column, size, type, buffer, length));
}

uint32_t QbbSetCell(QbbTree* tree, uint32_t row, uint32_t column, uint32_t type, const void* data,
                    uint32_t length)
{
    if (!tree) return kQbbNoBlock;
    if (type != kDQCCellEntry) return Answer(DQC_SetCell(tree->matrix, row, column, type, data, length));
    // A criteria entry is read whole: shorter bytes are no entry.
    if (!data || length < sizeof(DQACritEntry)) return kQbbFailed;
    return Answer(DQC_SetDQACell(tree->matrix, row, column, static_cast<const DQACritEntry*>(data)));
}

uint32_t QbbAddRow(QbbTree* tree)
{
    return tree ? Answer(DQC_AddRow(tree->matrix, 0)) : uint32_t(kQbbNoBlock);
}

uint32_t QbbAddColumn(QbbTree* tree)
{
    return tree ? Answer(DQC_AddColumn(tree->matrix, 0)) : uint32_t(kQbbNoBlock);
}

uint32_t QbbNodeEntry(const QbbNode* node, uint32_t matrix, DQACritEntry* entry)
{
    if (!node) return kQbbNoBlock;
    return Answer(DQC_GetDQACell(matrix, node->row, node->column, entry));
}
