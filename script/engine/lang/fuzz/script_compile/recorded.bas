Sub Recorded()
    Set CurrentDocument.Selection = [A1:B[[2]]]
    With CurrentDocument.Selection
        .Value = "say ""hi"""
        .Move 1, , 3
        Set .Font = Nothing
    End With
    x = $Answer + #1/2/03# - Evaluate("1+2") ' done
    Rem the end
    MsgBox "x = " & _
        x, 1, "Title"
End Sub
