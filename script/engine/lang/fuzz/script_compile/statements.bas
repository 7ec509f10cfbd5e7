Option Explicit
Dim total As Long
Const Base = 100

Function Fact(ByVal n As Long) As Double
    If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)
End Function

Sub Fill(Optional count As Integer = 3, Optional ByRef out)
    Dim i As Integer, a(1 To 3) As Variant, s$, v
    On Error GoTo fix
    For i = 1 To count Step 1
        a(i) = i * 2.5 & "x"
    Next i
    Do While i > 0: i = i - 1: Loop
    While False
    Wend
    Select Case count
    Case 1, 2: s = "low"
    Case 3 To 5, Is > 10: s = "mid"
    Case Else
        s = |many
lines|
    End Select
    For Each v In a
        total = total + Len(v)
    Next
    Exit Sub
fix:
    Resume Next
End Sub
